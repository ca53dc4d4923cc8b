#pragma once
// The window's events at the start of every frame, ahead of the input system: pointer
// events go to input (see SdlInput), the drawable size becomes the screen size of input
// and graphics (so panels, rays and the camera all see the real pixels), and close and
// minimise are noted on the window for the loop to read.
#include "platform/core/Engine.h"
#include "platform/display/SdlInput.h"
#include "platform/render/Render.h"

namespace engine::display {

class WindowInputSystem final : public System {
  public:
    /// Runs just before the input system applies the frame's pointer events.
    static constexpr int kOrder = input::InputSystem::kOrder - 10;
    explicit WindowInputSystem(render::Window& window);
    void EarlyUpdate(Engine& engine) override;
    /// Sets input and graphics screen sizes from the window's drawable; called by
    /// EarlyUpdate, and once at start-up so the first frame's layout is right.
    void SyncScreenSize(Engine& engine);

  private:
    render::Window& window_;
    SdlInput sdl_;
};

}  // namespace engine::display
