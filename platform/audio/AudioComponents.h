#pragma once
// Audio in the scene: components over the audio module (Audio.h), the project's one mixer,
// and the system that runs the audio clock once a frame.
//
//   audio::Install(engine, {headless ? audio::Backend::Null : audio::Backend::OpenAL});
//   // registers "AudioSource", "AudioListener" too
//   auto* pour = spout->AddComponent<audio::AudioSource>();
//   pour->SetClip(clip);
//   pour->SetOutputAudioMixerGroup(audio::FindMixerGroup("Effects"));
//   pour->SetEnabled(true);                           // plays: playOnWake is on by default
//   pour->SetEnabled(false);                          // stops
//
// The project mixer has the groups Master -> (Music, Effects) and exposes their volumes as
// "masterVol", "backgroundMasterVol" and "effectsMasterVol" (decibels, 0 = unchanged,
// -80 = silent). In scene files a clip is a path relative to the assets root
// ("sounds/pour.ogg") and a mixer group is its name ("Master", "Music", "Effects").
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/assets/Codecs.h"
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace engine::audio {

// ---- Project mixer -----------------------------------------------------------------------

/// A group of the project mixer as components hold it; empty means "no group".
class AudioMixerGroup {
  public:
    AudioMixerGroup() = default;
    explicit AudioMixerGroup(std::shared_ptr<MixerGroup> group) : group_(std::move(group)) {}

    /// The mixer the group belongs to (set exposed parameters on it); nullptr when empty.
    Mixer* audioMixer() const { return group_ ? group_->Owner() : nullptr; }
    /// The group's name; empty when empty.
    std::string_view name() const { return group_ ? std::string_view(group_->Name()) : ""; }
    /// The group itself, for Source::SetOutput.
    const std::shared_ptr<MixerGroup>& group() const { return group_; }
    explicit operator bool() const { return group_ != nullptr; }
    friend bool operator==(const AudioMixerGroup&, const AudioMixerGroup&) = default;

  private:
    std::shared_ptr<MixerGroup> group_;
};

/// The run's mixer, made on first use: Master -> (Music, Effects), with "masterVol" on
/// Master, "backgroundMasterVol" on Music and "effectsMasterVol" on Effects. Its parameters
/// keep their values for the whole run.
Mixer& ProjectMixer();
/// The project mixer's group of that name ("Master", "Music", "Effects"); empty when none.
AudioMixerGroup FindMixerGroup(std::string_view name);

// ---- Components --------------------------------------------------------------------------

/// A sound emitter on a scene object: one clip at a time plus overlapping one-shots, heard
/// at the object's world position as far as the spatial blend says. Enabling it plays the
/// clip when playOnWake is on; disabling or destroying it stops everything it plays. A
/// disabled source, or one on an inactive object, stays silent.
class AudioSource : public Component {
  public:
    /// The clip Play starts; changing it stops the clip that plays.
    void SetClip(std::shared_ptr<Clip> clip) { source_.SetClip(std::move(clip)); }
    /// The clip Play starts (may be null).
    const std::shared_ptr<Clip>& clip() const { return source_.GetClip(); }
    /// Volume 0..1 (clamped), before the mixer group and the listener.
    void SetVolume(float volume) { source_.SetVolume(volume); }
    /// Volume 0..1.
    float volume() const { return source_.Volume(); }
    /// Playback speed factor (1 normal, 2 an octave up).
    void SetPitch(float pitch) { source_.SetPitch(pitch); }
    /// Playback speed factor.
    float pitch() const { return source_.Pitch(); }
    /// Whether the clip starts over at its end.
    void SetLoop(bool loop) { source_.SetLoop(loop); }
    /// Whether the clip loops.
    bool loop() const { return source_.IsLooping(); }
    /// 0 = 2D, 1 = fully positional at the object's world position (clamped 0..1).
    void SetSpatialBlend(float blend) { source_.SetSpatialBlend(blend); }
    /// 0 = 2D, 1 = fully positional.
    float spatialBlend() const { return source_.SpatialBlend(); }
    /// Mixer group the source plays through; empty goes straight to the listener.
    void SetOutputAudioMixerGroup(AudioMixerGroup group);
    /// Mixer group the source plays through.
    const AudioMixerGroup& outputAudioMixerGroup() const { return output_; }
    /// Whether enabling the source (or waking it) starts its clip. On by default.
    void SetPlayOnWake(bool on) { playOnWake_ = on; }
    /// Whether enabling the source starts its clip.
    bool playOnWake() const { return playOnWake_; }

    /// Starts the clip from the start; restarts it when playing. Nothing while disabled.
    void Play();
    /// Stops the clip and the one-shots.
    void Stop() { source_.Stop(); }
    /// Holds the clip and the one-shots where they are.
    void Pause() { source_.Pause(); }
    /// Resumes what Pause held.
    void UnPause() { source_.UnPause(); }
    /// True while the clip sounds (one-shots do not count).
    bool IsPlaying() const { return source_.IsPlaying(); }
    /// Plays clip once over whatever plays, at volume() x volumeScale. Nothing while disabled.
    void PlayOneShot(std::shared_ptr<Clip> clip, float volumeScale = 1.0f);
    /// Seconds into the clip; when stopped, where the next Play starts.
    float time() const { return source_.Time(); }
    /// Seeks the clip, or sets where the next Play starts (clamped to the clip).
    void SetTime(float seconds) { source_.SetTime(seconds); }
    /// The source underneath (applied gain, position), for checks.
    const Source& source() const { return source_; }

    /// Raised by each one-shot PlayOneShot starts, with its clip and volume scale (for
    /// counting plays in tests and on debug overlays).
    EventView<const Clip&, float> oneShotStarted() { return oneShotStarted_; }

    void Enabled() override;
    void Disabled() override;
    void AfterUpdate() override;

  private:
    bool CanSound() const;
    void FollowObject();
    Source source_;
    AudioMixerGroup output_;
    Event<const Clip&, float> oneShotStarted_;
    bool playOnWake_ = true;
    unsigned placedVersion_ = 0;
    bool placed_ = false;
};

/// Puts the listener at its object's world position (add it to the camera's object). With
/// several, the last one to move or be enabled wins.
class AudioListener : public Component {
  public:
    void Enabled() override;
    void AfterUpdate() override;

  private:
    unsigned placedVersion_ = 0;
};

// ---- Frame -------------------------------------------------------------------------------

/// Settings of the audio module.
struct AudioDef {
    Backend backend = Backend::Null;  // Null headless; OpenAL falls back to Null by itself
};

/// Runs audio::Update with the unscaled frame time once a frame (after tweens, so fades
/// are heard in the frame they were computed); sounds keep playing while the game pauses.

class AudioSystem : public System {
  public:
    AudioSystem() { order = 1000; }
    void AfterRoutines(Engine& e) override { Update(e.time().realDelta); }
    /// The backend in use since Install (Null when no device opened).
    Backend backend() const { return backend_; }

  private:
    friend AudioSystem& Install(Engine& engine, const AudioDef& def);
    Backend backend_ = Backend::Null;
};

/// Opens the backend, makes the project mixer, adds an AudioSystem to the engine unless it
/// has one and registers the audio types. Returns the engine's AudioSystem, which tells the
/// backend in use (Null when no device opened).
AudioSystem& Install(Engine& engine, const AudioDef& def = {});

/// Registers "AudioSource" (fields clip, volume, pitch, loop, spatialBlend,
/// outputAudioMixerGroup, playOnWake) and "AudioListener" for scene files (Install does).
void RegisterAudioTypes();

}  // namespace engine::audio

namespace engine::assets {

/// A clip as a path relative to the assets root ("sounds/button.ogg"), or null. Writing
/// gives back the path it was read from; a clip made in code writes as null.
template <>
struct FieldCodec<std::shared_ptr<audio::Clip>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<audio::Clip>& v, ReadContext& ctx);
    static nlohmann::json Write(const std::shared_ptr<audio::Clip>& v, WriteContext&);
};

/// A group of the project mixer by name ("Effects"), or null for none.
template <>
struct FieldCodec<audio::AudioMixerGroup> {
    static void Read(const nlohmann::json& j, audio::AudioMixerGroup& v, ReadContext& ctx);
    static nlohmann::json Write(const audio::AudioMixerGroup& v, WriteContext&);
};

}  // namespace engine::assets
