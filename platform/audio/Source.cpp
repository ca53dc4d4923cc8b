// A Source holds settings and a reference to the voice of its clip; the voice pool does
// the playing. Each Source has a unique owner id so its one-shots can be found again.
#include <algorithm>
#include <utility>

#include "platform/audio/Audio.h"
#include "platform/audio/System.h"

namespace engine::audio {
namespace {

std::uint64_t g_lastSourceId = 0;

}  // namespace

Source::Source() : id_(++g_lastSourceId) {}

Source::~Source() {
    // Must happen before the members go, since the voices, one-shots included, hold a plain
    // pointer to the group that output_ keeps alive.
    if (auto* pool = detail::Pool()) pool->StopOwner(id_);
}

// The id travels with the voices, so sounds play on under the new object. If a has id 1 and no
// other Source was made since, b takes 1 and a gets 2; without the fresh id, a's destructor would
// stop b's sounds.
Source::Source(Source&& other) noexcept
    : id_(std::exchange(other.id_, ++g_lastSourceId)),
      clip_(std::move(other.clip_)),
      output_(std::move(other.output_)),
      volume_(other.volume_),
      pitch_(other.pitch_),
      spatialBlend_(other.spatialBlend_),
      startTime_(other.startTime_),
      loop_(other.loop_),
      position_(other.position_),
      voice_(std::exchange(other.voice_, -1)),
      voiceSerial_(std::exchange(other.voiceSerial_, 0)) {}

Source& Source::operator=(Source&& other) noexcept {
    if (this == &other) return *this;
    // Ends this Source's own voices while id_ still finds them and output_ still holds their
    // group.
    if (auto* pool = detail::Pool()) pool->StopOwner(id_);
    id_ = std::exchange(other.id_, ++g_lastSourceId);
    clip_ = std::move(other.clip_);
    output_ = std::move(other.output_);
    volume_ = other.volume_;
    pitch_ = other.pitch_;
    spatialBlend_ = other.spatialBlend_;
    startTime_ = other.startTime_;
    loop_ = other.loop_;
    position_ = other.position_;
    voice_ = std::exchange(other.voice_, -1);
    voiceSerial_ = std::exchange(other.voiceSerial_, 0);
    return *this;
}

void Source::SetClip(std::shared_ptr<Clip> clip) {
    if (clip == clip_) return;
    // Stops only the clip's own voice; one-shots play on. The reference left behind is stale, and
    // Holds turns it down.
    if (auto* pool = detail::Pool()) pool->Stop({voice_, voiceSerial_});
    clip_ = std::move(clip);
    startTime_ = 0.0f;
}

void Source::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    PushSettings();
}

void Source::SetPitch(float pitch) {
    pitch_ = std::max(pitch, 0.0f);
    PushSettings();
}

void Source::SetLoop(bool loop) {
    loop_ = loop;
    PushSettings();
}

void Source::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
    PushSettings();
}

void Source::SetPosition(glm::vec3 position) {
    position_ = position;
    PushSettings();
}

void Source::SetOutput(std::shared_ptr<MixerGroup> group) {
    // The old group may be destroyed here, so the push that follows must replace the plain pointer
    // in the voices.
    output_ = std::move(group);
    PushSettings();
}

void Source::Play() {
    auto* pool = detail::Pool();
    // Returns before startTime_ is used, so a position set earlier waits for a Play that works.
    if (!pool || !clip_) return;
    // Playing again restarts the clip instead of layering a second copy; PlayOneShot is the way to
    // overlap.
    pool->Stop({voice_, voiceSerial_});
    detail::VoiceRef ref = pool->Start(
        id_, false, clip_, {volume_, pitch_, loop_, spatialBlend_, position_, output_.get()}, 1.0f,
        startTime_);
    voice_ = ref.index;
    voiceSerial_ = ref.serial;
    // The start position serves one Play; the next begins at 0 unless SetTime is called again.
    startTime_ = 0.0f;
}

void Source::Stop() {
    // Unlike SetClip and Play, this ends the one-shots as well.
    if (auto* pool = detail::Pool()) pool->StopOwner(id_);
    voice_ = -1;
    startTime_ = 0.0f;
}

void Source::Pause() {
    // Reaches the voices that exist now, one-shots included; a sound started afterwards is not
    // paused.
    if (auto* pool = detail::Pool()) pool->PauseOwner(id_, true);
}

void Source::UnPause() {
    if (auto* pool = detail::Pool()) pool->PauseOwner(id_, false);
}

bool Source::IsPlaying() const {
    auto* pool = detail::Pool();
    return pool && pool->IsSounding({voice_, voiceSerial_});
}

void Source::PlayOneShot(std::shared_ptr<Clip> clip, float volumeScale) {
    auto* pool = detail::Pool();
    if (!pool || !clip) return;
    // One-shots are reached through the owner id (StopOwner, PauseOwner), not by reference.
    (void)pool->Start(id_, true, std::move(clip),
                      {volume_, pitch_, false, spatialBlend_, position_, output_.get()},
                      std::max(volumeScale, 0.0f), 0.0);
}

float Source::Time() const {
    auto* pool = detail::Pool();
    // Also true for a voice that has ended but is not yet freed. When it is not held, the answer
    // is the position the next Play will start from.
    if (pool && pool->Holds({voice_, voiceSerial_})) {
        return float(pool->Time({voice_, voiceSerial_}));
    }
    return startTime_;
}

void Source::SetTime(float seconds) {
    if (!clip_) return;
    // The last frame is the furthest a seek can go and still be inside the clip.
    double last = double(clip_->Frames() - 1) / double(clip_->SampleRate());
    // For 44100 frames at 44100 Hz, a request for 5 s becomes about 0.99998 s and -1 s becomes 0.
    double t = std::clamp(double(seconds), 0.0, last);
    auto* pool = detail::Pool();
    if (pool && pool->Holds({voice_, voiceSerial_})) {
        pool->Seek({voice_, voiceSerial_}, t);
    } else {
        startTime_ = float(t);
    }
}

float Source::AppliedGain() const {
    // Includes the listener volume, which voices leave to the device, but not the scale of any
    // one-shot.
    return volume_ * (output_ ? output_->Gain() : 1.0f) * ListenerVolume();
}

void Source::PushSettings() {
    if (auto* pool = detail::Pool()) {
        // Also reaches one-shots; the pool ignores the loop setting for those.
        pool->ApplyOwner(id_, {volume_, pitch_, loop_, spatialBlend_, position_, output_.get()});
    }
}

}  // namespace engine::audio
