/*
 * Keeps two counters of owed plays, each emptied by its own endless coroutine begun in Start.
 * Callers only raise a counter, and Drain plays one shot per unit, waits, then takes the unit off.
 */
#include "app/audio/AudioGroups.h"

namespace {

constexpr std::int32_t kMaxOwed = 10;
constexpr float kSpacingSeconds = 0.05f;

}  // namespace

AudioGroups* AudioGroups::singleton = nullptr;

void AudioGroups::Start() {
    singleton = this;
    StartRoutine(Play(BreakBrick));
    StartRoutine(PlayPositive(Positive));
}

void AudioGroups::Destroying() {
    if (singleton == this) singleton = nullptr;
}

void AudioGroups::PlayBrickBreak() {
    if (countShot < kMaxOwed) ++countShot;
}

void AudioGroups::PlayMultiply() {
    if (countShotPositive < kMaxOwed) ++countShotPositive;
}

engine::Routine AudioGroups::Play(std::shared_ptr<engine::audio::Clip> clip) {
    return Drain(countShot, std::move(clip));
}

engine::Routine AudioGroups::PlayPositive(std::shared_ptr<engine::audio::Clip> clip) {
    return Drain(countShotPositive, std::move(clip));
}

// count refers to a member across suspensions, so the component must outlive the routine. With 3
// owed, plays start at about 0, 0.05 and 0.10 s.
engine::Routine AudioGroups::Drain(std::int32_t& count, std::shared_ptr<engine::audio::Clip> clip) {
    for (;;) {
        if (count <= 0) {
            co_await engine::NextFrame{};
            continue;
        }
        if (Source) Source->PlayOneShot(clip, 1.0f);
        // The counter still holds this play while the spacing runs, so the cap counts it.
        co_await engine::WaitForSeconds{kSpacingSeconds};
        --count;
    }
}
