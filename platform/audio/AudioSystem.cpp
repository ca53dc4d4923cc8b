/*
 * Brings audio up for an engine: output first, then mixer, scene-file types and per-frame system.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/core/Module.h"

namespace engine::audio {

Backend Install(Engine& engine, const AudioDef& def) {
    const Backend used = Init(def.backend);
    ProjectMixer();
    RegisterAudioTypes();
    AddSystemOnce<AudioSystem>(engine);
    return used;
}

}  // namespace engine::audio
