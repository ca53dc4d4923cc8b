/*
 * Opens the audio output, then readies mixer, component types and system; the system records the
 * backend Init returned, not the one requested.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/core/Module.h"

namespace engine::audio {

AudioSystem& Install(Engine& engine, const AudioDef& def) {
    const Backend used = Init(def.backend);
    ProjectMixer();
    RegisterAudioTypes();
    AudioSystem& system = AddSystemOnce<AudioSystem>(engine);
    system.backend_ = used;
    return system;
}

}  // namespace engine::audio
