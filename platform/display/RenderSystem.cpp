/*
 * Once per frame brings the window settings up to date, draws and presents. Without a window it
 * still draws but skips settings and presenting; a minimised window skips drawing and the frame
 * count.
 */
#include "platform/display/RenderSystem.h"
#include "platform/render/Window.h"

namespace engine::display {

namespace {
// A minimised window still polls its events; this keeps that loop from spinning a core.
constexpr Uint32 kMinimizedSleepMs = 16;
constexpr int kSleepNever = -1;
}  // namespace

RenderSystem::RenderSystem(render::Renderer& renderer, render::Window* window)
    : renderer_(renderer), window_(window) {}

void RenderSystem::ApplySettings(const AppSettings& settings) {
    if (!window_) return;
    // Any positive interval becomes plain vsync: 1 and 2 both give 1, so going from one to the
    // other makes no window call.
    const int vsync = settings.swapInterval > 0 ? 1 : 0;
    if (vsync != vsync_) {
        window_->SetVSync(vsync == 1);
        vsync_ = vsync;
    }
    if (settings.screenSleep != screenSleep_) {
        screenSleep_ = settings.screenSleep;
        if (screenSleep_ == kSleepNever)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

void RenderSystem::Render(Engine& engine) {
    ApplySettings(engine.settings());
    if (window_ && window_->IsMinimized()) {
        SDL_Delay(kMinimizedSleepMs);
        return;
    }
    scene_.DrawFrame(engine, renderer_);
    if (window_) window_->Present();
    ++framesDrawn_;
}

}  // namespace engine::display
