/*
 * Turns the page's touch, mouse, resize and visibility callbacks into SDL events and holds them in
 * one shared record until the window asks for them. The callbacks append to a bounded queue that
 * PopEvent drains from the front, so events leave in the order they arrived. Resizes travel apart
 * from the queue as a flag that TakeResize reads and clears, so several resizes between two reads
 * count as one. ListenToPage has to run first, because it resets the record and stores the
 * selector against which positions are measured.
 */
#include "platform/render/WebEvents.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <deque>
#include <string>

namespace engine::render::web {
namespace {

struct Page {
    std::string selector;
    Uint32 windowId = 0;
    std::deque<SDL_Event> queue;
    // Starts true, so the first TakeResize after ListenToPage reports a resize; Window::Open
    // clears it at once because it has just fitted the canvas.
    bool resized = true;
    // Indexed by the DOM button number (0 to 2), not by SDL's. A slot is set by a press on the
    // canvas and cleared by the matching release.
    bool mouseHeld[3] = {};
};
Page page;

// A frame reads its events at its start; a page left in the background for long must not
// grow the queue without bound, so the oldest go first.
constexpr std::size_t kMaxQueued = 1024;

void Push(const SDL_Event& e) {
    if (page.queue.size() >= kMaxQueued) page.queue.pop_front();
    page.queue.push_back(e);
}

// The canvas's place in the viewport in CSS pixels, the same space as clientX and clientY. Width
// and height are at least 1, so positions can be divided by them.
struct CanvasBox {
    double left = 0, top = 0, width = 1, height = 1;
};

// clang-format off
EM_JS(void, CanvasRect, (const char* selector, double* out), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const r = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0, width : 1, height : 1};
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = Math.max(r.width, 1);
    HEAPF64[(out >> 3) + 3] = Math.max(r.height, 1);
});
// clang-format on

CanvasBox Box() {
    double r[4];
    // Measured afresh for each callback, since scrolling or a new layout moves the canvas without
    // any event here.
    CanvasRect(page.selector.c_str(), r);
    return {r[0], r[1], r[2], r[3]};
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* t, void*) {
    Uint32 kind = SDL_FINGERMOTION;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) kind = SDL_FINGERDOWN;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
        kind = SDL_FINGERUP;
    const CanvasBox box = Box();
    for (int i = 0; i < t->numTouches; ++i) {
        const EmscriptenTouchPoint& p = t->touches[i];
        // The list also carries fingers that did not change; passing them on would repeat a press
        // or lift for a finger that did neither.
        if (!p.isChanged) continue;
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.tfinger.type = kind;
        e.tfinger.fingerId = p.identifier;
        // With the canvas at left 100 and 400 wide, clientX 300 gives 0.5. The value is not
        // clamped, so a finger dragged off the canvas goes below 0 or above 1.
        e.tfinger.x = static_cast<float>((p.clientX - box.left) / box.width);
        e.tfinger.y = static_cast<float>((p.clientY - box.top) / box.height);
        e.tfinger.pressure = 1.0f;
        e.tfinger.windowID = page.windowId;
        Push(e);
    }
    return EM_TRUE;  // no scrolling, zooming or made-up mouse events
}

// The DOM numbers buttons left 0, middle 1, right 2; SDL left 1, middle 2, right 3.
Uint8 SdlButton(unsigned short domButton) {
    return static_cast<Uint8>(domButton + 1);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* m, void*) {
    const CanvasBox box = Box();
    const auto x = static_cast<Sint32>(m->clientX - box.left);
    const auto y = static_cast<Sint32>(m->clientY - box.top);
    const bool inside = x >= 0 && y >= 0 && x < box.width && y < box.height;
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        const bool held = page.mouseHeld[0] || page.mouseHeld[1] || page.mouseHeld[2];
        // Moves are heard on the whole browser window, so those off the canvas are dropped unless
        // a drag that began on it is still going on.
        if (!inside && !held) return EM_FALSE;
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.windowID = page.windowId;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
        return EM_FALSE;
    }
    // Keeps the index into mouseHeld within its three slots; further buttons, such as back and
    // forward, are left to the browser.
    if (m->button > 2) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    // A press starts on the canvas; its release counts wherever it happens.
    if (down && !inside) return EM_FALSE;
    // Releases are also heard window-wide; one whose press was not taken here would otherwise
    // reach the game as a release without a press.
    if (!down && !page.mouseHeld[m->button]) return EM_FALSE;
    page.mouseHeld[m->button] = down;
    e.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = page.windowId;
    e.button.button = SdlButton(m->button);
    e.button.state = down ? 1 : 0;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
    return down ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    page.resized = true;
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* v, void*) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = v->hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    Push(e);
    page.resized = true;  // a phone may have turned while the page was away
    return EM_FALSE;
}

// Sets (or, with null handlers, removes) every page callback the game listens to.
void SetCallbacks(const char* selector, em_touch_callback_func touch, em_mouse_callback_func mouse,
                  em_ui_callback_func resize, em_visibilitychange_callback_func visibility) {
    // Presses are heard on the canvas but moves and releases on the window, so a drag keeps
    // reporting after the pointer leaves the canvas.
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_touchstart_callback(selector, nullptr, EM_FALSE, touch);
    emscripten_set_touchmove_callback(selector, nullptr, EM_FALSE, touch);
    emscripten_set_touchend_callback(selector, nullptr, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(selector, nullptr, EM_FALSE, touch);
    emscripten_set_mousedown_callback(selector, nullptr, EM_FALSE, mouse);
    emscripten_set_mousemove_callback(window, nullptr, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(window, nullptr, EM_FALSE, mouse);
    emscripten_set_resize_callback(window, nullptr, EM_FALSE, resize);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibility);
}

}  // namespace

void ListenToPage(const char* selector, Uint32 windowId) {
    // Drops events and held buttons left from an earlier canvas before new callbacks can add to
    // them.
    page = Page{};
    page.selector = selector;
    page.windowId = windowId;
    SetCallbacks(selector, OnTouch, OnMouse, OnResize, OnVisibility);
}

void StopListening(const char* selector) {
    SetCallbacks(selector, nullptr, nullptr, nullptr, nullptr);
    page.queue.clear();
}

// Leaves `e` untouched when the queue is empty.
bool PopEvent(SDL_Event& e) {
    if (page.queue.empty()) return false;
    e = page.queue.front();
    page.queue.pop_front();
    return true;
}

bool TakeResize() {
    const bool r = page.resized;
    page.resized = false;
    return r;
}

}  // namespace engine::render::web
