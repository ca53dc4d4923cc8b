// The graphics module's shorthands for the engine of this thread: the one place this module
// reaches the engine through Engine::Current(). Game code written against one engine (the
// type registration, the scene-file codecs, components looking up the main camera) uses
// them; everything else is handed its engine.
#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/input/Input.h"

namespace engine::graphics {

Vec2 ScreenSize() {
    return Engine::HasCurrent()
               ? ScreenSize(Engine::Current())
               : Vec2(static_cast<float>(input::InputSystem::kDefaultScreenWidth),
                      static_cast<float>(input::InputSystem::kDefaultScreenHeight));
}

Camera* Camera::main() {
    return Engine::HasCurrent() ? main(Engine::Current()) : nullptr;
}

void RegisterMaterial(const std::string& name, MaterialPtr material) {
    RegisterMaterial(Engine::Current(), name, std::move(material));
}

MaterialPtr FindMaterial(const std::string& name) {
    return FindMaterial(Engine::Current(), name);
}

std::string RegisteredNameOf(const Material* material) {
    return RegisteredNameOf(Engine::Current(), material);
}

}  // namespace engine::graphics
