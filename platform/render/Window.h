#pragma once
// The window: one SDL2 window with a current OpenGL ES 3.0 context, which a Renderer
// (Render.h) draws into. Only code that opens, polls or presents the window includes this,
// so the renderer's users see no SDL.
//
// Typical loop:
//   auto window = Window::Open({.width = 540, .height = 960}, &error);
//   while (!window->ShouldClose()) {
//       window->PollEvents([&](const SDL_Event& e) { ... });
//       if (window->IsMinimized()) continue;  // nothing to draw into
//       ...draw with the renderer...
//       window->Present();
//   }
#include <SDL2/SDL.h>

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace engine::render {

struct WindowDesc {
    int width = 540;  ///< window size in screen points (drawable pixels may be more)
    int height = 960;
    std::string title = "Droplets";
    bool vsync = true;
    bool resizable = true;
};

/// One SDL window with a current GLES 3.0 context. Works with SDL_VIDEODRIVER=offscreen.
class Window {
  public:
    /// Opens the window and makes its context current; nullptr and `error` set on failure.
    [[nodiscard]] static std::unique_ptr<Window> Open(const WindowDesc& desc,
                                                      std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Hands every pending event to `onEvent` after noting close, minimise and restore.
    template <class F>
    void PollEvents(F&& onEvent) {
        SDL_Event e;
        while (NextEvent(e)) onEvent(static_cast<const SDL_Event&>(e));
    }
    /// Takes one pending event and notes what it means for the window; false when none.
    bool NextEvent(SDL_Event& e);
    /// True once the user closed the window or the app was asked to quit.
    bool ShouldClose() const { return shouldClose_; }
    /// True while minimised or in the background: skip rendering, keep polling.
    bool IsMinimized() const { return minimized_; }
    /// Window size in screen points.
    glm::ivec2 Size() const;
    /// Size of the GL drawable in pixels (larger than Size on high-DPI screens).
    glm::ivec2 DrawableSize() const;
    /// Turns vertical sync on (1) or off (0); false when the driver refuses.
    bool SetVSync(bool on);
    /// Shows the frame drawn since the last Present.
    void Present();
    /// The SDL window, for what this class does not wrap.
    SDL_Window* Handle() const { return window_; }

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool shouldClose_ = false;
    bool minimized_ = false;
};

}  // namespace engine::render
