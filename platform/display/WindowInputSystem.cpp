#include "platform/display/WindowInputSystem.h"

#include "platform/render/Window.h"

namespace engine::display {

WindowInputSystem::WindowInputSystem(render::Window& window) : window_(window) {
    order = kOrder;
}

void WindowInputSystem::SyncScreenSize(Engine& engine) {
    const glm::ivec2 drawable = glm::max(window_.DrawableSize(), glm::ivec2(1));
    input::Install(engine).SetScreenSize(drawable.x, drawable.y);
    sdl_.SetDisplay(window_.Size(), drawable);
}

void WindowInputSystem::EarlyUpdate(Engine& engine) {
    // Sizes first: a resize in this batch of events applies from the next frame, but the
    // positions of this batch are read against the size the window has now.
    SyncScreenSize(engine);
    input::InputSystem& input = input::Install(engine);
    SDL_Event e;
    while (window_.NextEvent(e)) sdl_.Handle(e, input);
}

}  // namespace engine::display
