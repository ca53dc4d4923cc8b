// The browser's Window: the page's canvas with a WebGL2 (GLES 3.0) context. The page lays
// the canvas out (index.html); this keeps its backing store at the displayed size times
// the device pixel ratio, capped so a phone's 3x screen does not triple the fill cost.
// Frames are shown by the browser when the animation-frame callback returns, so Present
// has nothing to do, and vertical sync is always on.
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/render/WebEvents.h"
#include "platform/render/Window.h"

struct SDL_Window {
    std::string selector;
    Uint32 id = 1;
    glm::ivec2 points{1, 1};  // CSS pixels
    glm::ivec2 pixels{1, 1};  // backing store
};

extern "C" Uint32 SDL_GetWindowID(SDL_Window* window) {
    return window ? window->id : 0;
}

namespace engine::render {

namespace {

constexpr const char* kCanvas = "#canvas";
// Beyond 2 device pixels per CSS pixel the picture hardly improves and the fill cost of
// the liquid passes grows with the square: on a 3x phone, 2x scaled up moves edges by
// about one device pixel at 44 % of the pixels (bench_targets measures it). The longer
// side stays within a 1080p screen's.
constexpr double kMaxPixelRatio = 2.0;
constexpr double kMaxLongSide = 1920.0;

void FitBackingStore(SDL_Window& w) {
    double cssW = 1, cssH = 1;
    emscripten_get_element_css_size(w.selector.c_str(), &cssW, &cssH);
    cssW = std::max(cssW, 1.0);
    cssH = std::max(cssH, 1.0);
    double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
    ratio = std::min(ratio, kMaxLongSide / std::max(cssW, cssH));
    ratio = std::max(ratio, 0.25);
    w.points = {static_cast<int>(std::lround(cssW)), static_cast<int>(std::lround(cssH))};
    w.pixels = {std::max(1, static_cast<int>(std::lround(cssW * ratio))),
                std::max(1, static_cast<int>(std::lround(cssH * ratio)))};
    emscripten_set_canvas_element_size(w.selector.c_str(), w.pixels.x, w.pixels.y);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowDesc&, std::string* error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    // The renderer draws into its own multisampled targets and only copies colour here.
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attrs.enableExtensionsByDefault = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context(kCanvas, &attrs);
    if (gl <= 0) {
        if (error)
            *error = "this browser gives no WebGL2 context (code " + std::to_string(gl) + ")";
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(gl) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(gl);
        if (error) *error = "cannot make the WebGL2 context current";
        return nullptr;
    }
    auto* canvas = new SDL_Window();
    canvas->selector = kCanvas;
    FitBackingStore(*canvas);
    web::ListenToPage(kCanvas, canvas->id);
    web::TakeResize();  // just fitted

    std::unique_ptr<Window> window(new Window());
    window->window_ = canvas;
    window->context_ = reinterpret_cast<SDL_GLContext>(static_cast<std::intptr_t>(gl));
    return window;
}

Window::~Window() {
    if (window_) web::StopListening(window_->selector.c_str());
    if (context_)
        emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(
            reinterpret_cast<std::intptr_t>(context_)));
    delete window_;
}

bool Window::NextEvent(SDL_Event& e) {
    if (web::TakeResize()) {
        FitBackingStore(*window_);
        std::memset(&e, 0, sizeof e);
        e.window.type = SDL_WINDOWEVENT;
        e.window.windowID = window_->id;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = window_->pixels.x;
        e.window.data2 = window_->pixels.y;
        return true;
    }
    if (!web::PopEvent(e)) return false;
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            minimized_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            minimized_ = false;
            break;
        default:
            break;
    }
    return true;
}

glm::ivec2 Window::Size() const {
    return window_->points;
}

glm::ivec2 Window::DrawableSize() const {
    return window_->pixels;
}

bool Window::SetVSync(bool on) {
    return on;  // the browser shows frames on the display's refresh, nothing else
}

void Window::Present() {}

}  // namespace engine::render
