// SDL window and GLES 3.0 context. On X11 SDL would otherwise pick GLX, which Mesa does not
// serve GLES profiles through everywhere; EGL gives GLES on X11, Wayland and offscreen alike.
#include "platform/render/Window.h"

namespace engine::render {

namespace {

// Appends SDL's last error, so it has to run before any cleanup call that could replace that text.
void SetError(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
}

}  // namespace

// Builds up in the order video subsystem, window, context. A failure at any step undoes the
// earlier ones in reverse and returns null, so the caller has nothing to release.
std::unique_ptr<Window> Window::Open(const WindowDesc& desc, std::string* error) {
    // Default priority: an environment variable of the same name still wins.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_OPENGL_ES_DRIVER, "1", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetError(error, "SDL video init failed");
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both. The reset clears values left by earlier GL code in the process.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own targets and only copies colour to the window.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* sdlWindow =
        SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         desc.width, desc.height, flags);
    if (!sdlWindow) {
        SetError(error, "SDL_CreateWindow failed");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        SetError(error, "no OpenGL ES 3.0 context");
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // From here on the destructor owns the window, the context and the video subsystem reference.
    std::unique_ptr<Window> window(new Window());
    window->window_ = sdlWindow;
    window->context_ = context;
    // The result is ignored: a driver that refuses the swap interval still gets a usable window.
    window->SetVSync(desc.vsync);
    return window;
}

// The context goes before the window it was made for. The last call balances the SDL_InitSubSystem
// in Open; SDL counts these, so other users of video keep it running.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Notes close, minimise and restore, then returns the event to the caller as well. Nothing here
// sets shouldClose_ back to false, so a close request stays in force.
bool Window::NextEvent(SDL_Event& e) {
    if (!SDL_PollEvent(&e)) return false;
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            shouldClose_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            minimized_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            minimized_ = false;
            break;
        case SDL_WINDOWEVENT:
            // Events of another window change no state here, but the break only leaves the switch,
            // so the caller still receives them.
            if (e.window.windowID != SDL_GetWindowID(window_)) break;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) shouldClose_ = true;
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimized_ = true;
            // A minimised window can come back straight to maximised, so both events end the
            // minimised state.
            if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                minimized_ = false;
            break;
        default:
            break;
    }
    return true;
}

glm::ivec2 Window::Size() const {
    glm::ivec2 s;
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 s;
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

bool Window::SetVSync(bool on) {
    // Interval 1 makes each swap wait for a vertical refresh, 0 swaps at once; SDL returns 0 when
    // the driver accepts.
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine::render
