#pragma once
// Draws the scene once a frame, after AfterUpdate and destruction (the engine's render
// stage), and shows it in the window. While the window is minimised nothing is drawn.
// It also applies the application settings that belong to the display: vertical sync
// (swapInterval > 0) and screen sleep (screenSleep -1 keeps the screen on).
#include "platform/core/Engine.h"
#include "platform/display/SceneRenderer.h"
#include "platform/render/Render.h"

namespace engine::display {

class RenderSystem final : public System {
  public:
    /// Draws with `renderer`; presents into `window` when one is given (tests pass none).
    explicit RenderSystem(render::Renderer& renderer, render::Window* window = nullptr);
    void Render(Engine& engine) override;

    /// Frames drawn so far (minimised frames are not).
    long long FramesDrawn() const { return framesDrawn_; }
    const SceneStats& SceneStatistics() const { return scene_.Stats(); }
    render::Renderer& renderer() { return renderer_; }

  private:
    void ApplySettings(const AppSettings& settings);

    render::Renderer& renderer_;
    render::Window* window_;
    SceneRenderer scene_;
    long long framesDrawn_ = 0;
    int vsync_ = -1;  // last applied: 0 off, 1 on, -1 not yet
    int screenSleep_ = 0;
};

/// What the display draws with. The renderer is required; the window is optional
/// (tests and benchmarks draw offscreen). Both belong to the caller and must outlive the
/// engine's frames.
struct DisplayDef {
    render::Renderer* renderer = nullptr;
    render::Window* window = nullptr;
};

/// Adds to the engine the scene drawing and, with a window, the window's input (its screen
/// size taken at once, so the first scene lays out for the real screen). Once: a second
/// call returns the installed system. Unlike other modules' Install, the Def is required.
RenderSystem& Install(Engine& engine, const DisplayDef& def);

}  // namespace engine::display
