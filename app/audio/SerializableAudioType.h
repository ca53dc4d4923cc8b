#pragma once
// One row of the audio manager's catalogue: which clip an identifier plays, how loud and
// through which mixer group. Several rows may share an identifier (variants).
#include <memory>

#include "app/audio/AudioType.h"
#include "platform/audio/AudioComponents.h"

namespace Game::Audio {

struct SerializableAudioType {
    Game::Audio::AudioType AudioType = Game::Audio::AudioType::None;
    std::shared_ptr<engine::audio::Clip> Clip;
    /// Playback volume of the source, 0 to 1.
    float Volume = 1.0f;
    /// Output group; empty plays through the manager's Mixer.
    engine::audio::AudioMixerGroup MixerGroup;

    static void Reflect(engine::assets::StructFields<SerializableAudioType>& f) {
        f.Field("AudioType", &SerializableAudioType::AudioType)
            .Field("Clip", &SerializableAudioType::Clip)
            .Field("Volume", &SerializableAudioType::Volume)
            .Field("MixerGroup", &SerializableAudioType::MixerGroup);
    }
};

}  // namespace Game::Audio
