/*
 * Maps a sound identifier to a catalogue row and plays that row on a pooled source. Play and
 * PlayRandom take an entry from GetAvailableItem, which ends any fade left on it, then Configure
 * sets it up from the row and the source starts. Stop and IsPlaying find sounds again by the
 * identifier Configure left on the entry, so Play3D sources, which stay out of the pool, are
 * beyond their reach. The mute switches leave the sources alone and write decibel levels to mixer
 * parameters.
 */
#include "app/audio/AudioManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Shorthands.h"
#include "platform/tween/ObjectTweens.h"

namespace Game::Audio {
namespace {

using engine::audio::AudioMixerGroup;
using engine::audio::AudioSource;
using engine::audio::kSilentDecibels;

void SetParameter(const AudioMixerGroup& group, std::string_view param, float dB) {
    if (engine::audio::Mixer* mixer = group.audioMixer()) mixer->SetFloat(param, dB);
}

// A fade of the source's volume to `to` over `seconds`, ended quietly with the source.
engine::tween::TweenHandle FadeVolume(AudioSource* source, float to, float seconds) {
    return engine::tween::FloatTo([source] { return source->volume(); },
                                  [source](float v) { source->SetVolume(v); }, to, seconds,
                                  *source);
}

}  // namespace

AudioManager* AudioManager::Singleton = nullptr;

AudioManager::AudioManager()
    : Mixer(engine::audio::FindMixerGroup("Master")),
      EffectsMixer(engine::audio::FindMixerGroup("Effects")),
      BackgroundMixer(engine::audio::FindMixerGroup("Music")) {}

void AudioManager::Wake() {
    Singleton = this;
}

void AudioManager::Destroying() {
    // A newer manager may have woken before this one goes, and its Singleton must stay.
    if (Singleton == this) Singleton = nullptr;
}

// An entry counts as idle until its source plays, so callers must start it before asking for
// another. The reference survives later growth, because the vector holds pointers to the entries.
AudioItem& AudioManager::GetAvailableItem() {
    for (auto& item : _audioPool) {
        if (item->IsActive()) continue;
        item->Fade.Kill();
        // An idle entry whose source was destroyed gets a new one rather than being
        // configured through a dead pointer.
        if (!item->HasSource()) *item = AudioItem(gameObject().AddComponent<AudioSource>());
        return *item;
    }
    auto* source = gameObject().AddComponent<AudioSource>();
    _audioPool.push_back(std::make_unique<AudioItem>(source));
    return *_audioPool.back();
}

const SerializableAudioType* AudioManager::FirstRow(Game::Audio::AudioType audioType) const {
    for (const auto& row : AllAudioTypes) {
        if (row.AudioType == audioType) return &row;
    }
    return nullptr;
}

const SerializableAudioType* AudioManager::RandomRow(Game::Audio::AudioType audioType) const {
    int count = 0;
    for (const auto& row : AllAudioTypes) count += row.AudioType == audioType;
    if (count == 0) return nullptr;
    // Range leaves out its upper bound, so pick is an index among the matches. The short-circuit
    // lowers it on matching rows only: with three matches and pick 1, the first match takes it to
    // 0 and the second is returned.
    int pick = engine::Random::Range(0, count);
    for (const auto& row : AllAudioTypes) {
        if (row.AudioType == audioType && pick-- == 0) return &row;
    }
    return nullptr;
}

const AudioMixerGroup& AudioManager::OutputOf(const SerializableAudioType& row) const {
    return row.MixerGroup ? row.MixerGroup : Mixer;
}

void AudioManager::Configure(AudioItem& item, const SerializableAudioType& row,
                             Game::Audio::AudioType audioType, bool loop) const {
    item.Source->SetOutputAudioMixerGroup(OutputOf(row));
    item.AudioType = audioType;
    item.Source->SetClip(row.Clip);
    item.Source->SetVolume(row.Volume);
    item.Source->SetLoop(loop);
}

void AudioManager::Play(Game::Audio::AudioType audioType, bool loop, float fade, float pitch) {
    const SerializableAudioType* row = FirstRow(audioType);
    if (!row) return;
    AudioItem& item = GetAvailableItem();
    Configure(item, *row, audioType, loop);
    item.Source->SetPitch(pitch);
    item.Source->Play();
    if (fade > 0.0f) {
        // Configure has just set the full volume; it drops to 0 here for the fade to climb from.
        // The handle stays on the entry so that Stop or its next user can kill the fade.
        item.Source->SetVolume(0.0f);
        item.Fade = FadeVolume(item.Source, row->Volume, fade);
    }
}

void AudioManager::PlayRandom(Game::Audio::AudioType audioType, bool loop) {
    AudioItem& item = GetAvailableItem();
    const SerializableAudioType* row = RandomRow(audioType);
    if (!row) return;
    Configure(item, *row, audioType, loop);
    item.Source->Play();
}

void AudioManager::PlayGetRandomFromFlags(Game::Audio::AudioType group) {
    // Every value whose set bits lie within group's; None (0) always does.
    const auto bits = static_cast<std::uint32_t>(group);
    std::int32_t kept[kAudioTypeCount];
    int count = 0;
    for (std::int32_t c = 0; c < kAudioTypeCount; ++c) {
        // Keeps c when it has no bit outside group: for 5 (binary 101) that leaves 0, 1, 4 and 5.
        // Since 0 passes for any group, count is at least 1 and the draw below has something to
        // pick.
        if ((std::uint32_t(c) & bits) == std::uint32_t(c)) kept[count++] = c;
    }
    Play(static_cast<Game::Audio::AudioType>(kept[engine::Random::Range(0, count)]), false, 0.0f,
         1.0f);
}

AudioSource* AudioManager::Play3D(Game::Audio::AudioType audioType, bool loop, bool random) {
    const SerializableAudioType* row = random ? RandomRow(audioType) : FirstRow(audioType);
    if (!row) return nullptr;
    engine::GameObject* object = engine::CreateGameObject("3DSound");
    auto* source = object->AddComponent<AudioSource>();
    source->SetOutputAudioMixerGroup(OutputOf(*row));
    source->SetPlayOnWake(false);
    source->SetClip(row->Clip);
    source->SetVolume(row->Volume);
    source->SetLoop(loop);
    source->SetSpatialBlend(1.0f);
    return source;
}

void AudioManager::Stop(Game::Audio::AudioType audioType, float fade,
                        std::function<void()> callback) {
    // Created even if nothing fades, so the callback has something to hang on. Joined fades run
    // side by side: three sounds fading over 0.5 s finish together after about 0.5 s, not 1.5 s.
    engine::tween::Sequence fades = engine::tween::Tweens(engine()).CreateSequence();
    for (auto& item : _audioPool) {
        if (!item->IsActive() || item->AudioType != audioType) continue;
        item->Fade.Kill();  // a fade-out replaces a fade-in still running
        AudioSource* source = item->Source;
        if (fade > 0.0f) {
            item->Fade = FadeVolume(source, 0.0f, fade).OnComplete([source] { source->Stop(); });
            fades.Join(item->Fade);
        } else {
            source->Stop();
        }
    }
    if (callback) fades.OnComplete(std::move(callback));
}

void AudioManager::SetVolumeForAudioTypes(Game::Audio::AudioType audioType, float volume,
                                          float /*fadeDuration*/) {
    if (audioType != Game::Audio::AudioType::GameMusic) return;
    SetParameter(BackgroundMixer, "backgroundMasterVol", volume);
}

// Despite the name, true makes the music audible and false silences it.
void AudioManager::MuteMusicOnly(bool enable) {
    SetParameter(BackgroundMixer, "backgroundMasterVol",
                 enable ? float(MusicMaxVolume) : kSilentDecibels);
}

void AudioManager::MuteEffectsOnly(bool enable) {
    SetParameter(EffectsMixer, "effectsMasterVol",
                 enable ? float(EffectsMaxVolume) : kSilentDecibels);
}

// This and the next two methods write the same masterVol, so the last call wins; the separate
// music and effects levels are untouched and apply again when it comes back up.
void AudioManager::MuteAllSounds() {
    SetParameter(Mixer, "masterVol", kSilentDecibels);
}

void AudioManager::ActivateAllSounds() {
    SetParameter(Mixer, "masterVol", 0.0f);
}

void AudioManager::SetAllSoundStatus(bool enable) {
    SetParameter(Mixer, "masterVol", enable ? 0.0f : kSilentDecibels);
}

// A sound that is fading out still counts, since its source plays until the fade completes.
bool AudioManager::IsPlaying(Game::Audio::AudioType audioType) const {
    for (const auto& item : _audioPool) {
        if (item->IsActive() && item->AudioType == audioType) return true;
    }
    return false;
}

}  // namespace Game::Audio
