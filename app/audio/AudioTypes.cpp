/*
 * Ties the names used in scene data to the members of the two audio components, so that the asset
 * registry can fill them in.
 */
#include "app/audio/AudioTypes.h"

#include "app/audio/AudioGroups.h"
#include "app/audio/AudioManager.h"
#include "platform/assets/Registry.h"

void RegisterAudioGameTypes() {
    using Game::Audio::AudioManager;
    // The engine's audio types go first because the components registered below have fields that
    // use them.
    engine::audio::RegisterAudioTypes();
    engine::assets::Register<AudioManager>("AudioManager")
        .Field("AllAudioTypes", &AudioManager::AllAudioTypes)
        .Field("Mixer", &AudioManager::Mixer)
        .Field("EffectsMixer", &AudioManager::EffectsMixer)
        .Field("BackgroundMixer", &AudioManager::BackgroundMixer)
        .Field("MusicMaxVolume", &AudioManager::MusicMaxVolume)
        .Field("EffectsMaxVolume", &AudioManager::EffectsMaxVolume);
    engine::assets::Register<AudioGroups>("AudioGroups")
        .Field("Source", &AudioGroups::Source)
        .Field("BreakBrick", &AudioGroups::BreakBrick)
        .Field("Positive", &AudioGroups::Positive);
}
