#include "platform/audio/AudioComponents.h"

namespace engine::audio {

Backend InstallAudio(Engine& engine, Backend backend) {
    const Backend used = Init(backend);
    ProjectMixer();
    if (!engine.GetSystem<AudioSystem>()) engine.AddSystem(std::make_shared<AudioSystem>());
    return used;
}

}  // namespace engine::audio
