#pragma once
// Plays sounds by identifier from an authored catalogue through a pool of sources on its
// own object, with fades, stop callbacks and the mixer's mute switches. One per game scene,
// reachable through Singleton from the moment it wakes.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/audio/AudioItem.h"
#include "app/audio/AudioType.h"
#include "app/audio/SerializableAudioType.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Component.h"

namespace Game::Audio {

class AudioManager : public engine::Component {
  public:
    AudioManager();

    /// The scene's manager; set when it wakes, cleared when it is destroyed.
    static AudioManager* Singleton;

    /// The pool in creation order; grows when every entry is busy, never shrinks.
    std::vector<std::unique_ptr<AudioItem>> _audioPool;
    /// The catalogue, searched in list order.
    std::vector<SerializableAudioType> AllAudioTypes;
    /// Output of rows without a group; its mixer carries "masterVol". Default: Master.
    engine::audio::AudioMixerGroup Mixer;
    /// Its mixer carries "effectsMasterVol". Default: Effects.
    engine::audio::AudioMixerGroup EffectsMixer;
    /// Its mixer carries "backgroundMasterVol". Default: Music.
    engine::audio::AudioMixerGroup BackgroundMixer;
    /// Music level in dB while music is on.
    std::int32_t MusicMaxVolume = 6;
    /// Effects level in dB while effects are on.
    std::int32_t EffectsMaxVolume = 0;

    /// Plays the first row of audioType at pitch; with fade > 0 (seconds) its volume rises
    /// from 0 to the row's. No row: nothing happens.
    void Play(Game::Audio::AudioType audioType, bool loop = false, float fade = 0.0f,
              float pitch = 1.0f);
    /// Plays a row of audioType picked at random; the source keeps the pitch it last had.
    void PlayRandom(Game::Audio::AudioType audioType, bool loop = false);
    /// Plays (unlooped, pitch 1) a random identifier whose bits all lie within group's.
    void PlayGetRandomFromFlags(Game::Audio::AudioType group);
    /// A new positional source on a new object "3DSound", set up from the first row (or a
    /// random one) and not started: the caller places it, plays it and destroys its object.
    /// nullptr, and no object, when audioType has no row.
    engine::audio::AudioSource* Play3D(Game::Audio::AudioType audioType, bool loop, bool random);
    /// Stops every pooled sound of audioType, fading each over fade seconds when fade > 0;
    /// callback runs once afterwards (at the next tween step when nothing fades).
    void Stop(Game::Audio::AudioType audioType, float fade = 0.0f,
              std::function<void()> callback = {});
    /// For GameMusic only: sets "backgroundMasterVol" to volume dB at once. fadeDuration is
    /// not used.
    void SetVolumeForAudioTypes(Game::Audio::AudioType audioType, float volume, float fadeDuration);
    /// "backgroundMasterVol" to MusicMaxVolume (enable) or -80 dB.
    void MuteMusicOnly(bool enable);
    /// "effectsMasterVol" to EffectsMaxVolume (enable) or -80 dB.
    void MuteEffectsOnly(bool enable);
    /// "masterVol" to -80 dB.
    void MuteAllSounds();
    /// "masterVol" to 0 dB.
    void ActivateAllSounds();
    /// "masterVol" to 0 dB (enable) or -80 dB.
    void SetAllSoundStatus(bool enable);
    /// True while a pooled entry plays audioType (Play3D sources never count).
    bool IsPlaying(Game::Audio::AudioType audioType) const;

    void Wake() override;
    void Destroying() override;

  private:
    /// The first idle entry, or a new one; its old fade is killed.
    AudioItem& GetAvailableItem();
    const SerializableAudioType* FirstRow(Game::Audio::AudioType audioType) const;
    /// A row of audioType picked uniformly at random, or nullptr.
    const SerializableAudioType* RandomRow(Game::Audio::AudioType audioType) const;
    void Configure(AudioItem& item, const SerializableAudioType& row,
                   Game::Audio::AudioType audioType, bool loop) const;
    const engine::audio::AudioMixerGroup& OutputOf(const SerializableAudioType& row) const;
};

}  // namespace Game::Audio
