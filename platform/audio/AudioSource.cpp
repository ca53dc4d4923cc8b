// The scene's sound emitters: an audio::Source that follows its object and obeys the
// component's switch.
#include "platform/audio/AudioComponents.h"
#include "platform/core/GameObject.h"

namespace engine::audio {

// The wrapper is kept for the getter, while the source takes the group inside it, null when empty.
void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup group) {
    output_ = std::move(group);
    source_.SetOutput(output_.group());
}

bool AudioSource::CanSound() const {
    return IsRunning();
}

void AudioSource::FollowObject() {
    const Transform& t = transform();
    // placed_ forces the first placement, even if the transform's version happens to equal the
    // initial 0.
    if (placed_ && t.Version() == placedVersion_) return;
    placed_ = true;
    placedVersion_ = t.Version();
    source_.SetPosition(t.Position());
}

void AudioSource::Play() {
    if (!CanSound()) return;
    // Placing the source before it starts lets the sound begin where the object is now, not where
    // the last AfterUpdate left it.
    FollowObject();
    source_.Play();
}

void AudioSource::PlayOneShot(std::shared_ptr<Clip> clip, float volumeScale) {
    if (!clip || !CanSound() || !IsInitialized()) return;
    FollowObject();
    // Taken before clip is moved away, because the event still needs it.
    const Clip& played = *clip;
    source_.PlayOneShot(std::move(clip), volumeScale);
    oneShotStarted_.Invoke(played, volumeScale);
}

void AudioSource::Enabled() {
    if (playOnWake_ && clip()) Play();
}

void AudioSource::Disabled() {
    source_.Stop();
}

void AudioSource::AfterUpdate() {
    FollowObject();
}

// Places the listener without comparing versions, so enabling takes over even when the object has
// not moved.
void AudioListener::Enabled() {
    placedVersion_ = transform().Version();
    SetListenerPosition(transform().Position());
}

void AudioListener::AfterUpdate() {
    // An unmoved listener writes nothing, leaving a position set by another one in place.
    if (transform().Version() == placedVersion_) return;
    placedVersion_ = transform().Version();
    SetListenerPosition(transform().Position());
}

}  // namespace engine::audio
