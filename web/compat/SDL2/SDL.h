// The part of SDL2's interface the engine's window, input and render code use, for the
// browser build. SDL2 itself is not available there (Debian's emscripten ships no
// prebuilt port, and the port is a download); platform/render/WebWindow.cpp,
// WebEvents.cpp and WebSdl.cpp implement these on emscripten's HTML5 API and WebGL2.
// Names and fields are SDL2's, so the desktop code compiles unchanged; only what is
// used is declared, and the layouts need not match SDL's since no SDL code is linked.
#pragma once
#include <cstdint>

using Uint8 = std::uint8_t;
using Uint16 = std::uint16_t;
using Uint32 = std::uint32_t;
using Uint64 = std::uint64_t;
using Sint32 = std::int32_t;
using Sint64 = std::int64_t;

using SDL_TouchID = Sint64;
using SDL_FingerID = Sint64;
/// The `which` of mouse events SDL synthesises from touches.
#define SDL_TOUCH_MOUSEID (static_cast<Uint32>(-1))

#define SDL_BUTTON_LEFT 1
#define SDL_BUTTON_MIDDLE 2
#define SDL_BUTTON_RIGHT 3

enum SDL_EventType : Uint32 {
    SDL_QUIT = 0x100,
    SDL_APP_TERMINATING,
    SDL_APP_LOWMEMORY,
    SDL_APP_WILLENTERBACKGROUND,
    SDL_APP_DIDENTERBACKGROUND,
    SDL_APP_WILLENTERFOREGROUND,
    SDL_APP_DIDENTERFOREGROUND,
    SDL_WINDOWEVENT = 0x200,
    SDL_MOUSEMOTION = 0x400,
    SDL_MOUSEBUTTONDOWN,
    SDL_MOUSEBUTTONUP,
    SDL_MOUSEWHEEL,
    SDL_FINGERDOWN = 0x700,
    SDL_FINGERUP,
    SDL_FINGERMOTION,
};

enum SDL_WindowEventID : Uint8 {
    SDL_WINDOWEVENT_NONE,
    SDL_WINDOWEVENT_SHOWN,
    SDL_WINDOWEVENT_HIDDEN,
    SDL_WINDOWEVENT_EXPOSED,
    SDL_WINDOWEVENT_MOVED,
    SDL_WINDOWEVENT_RESIZED,
    SDL_WINDOWEVENT_SIZE_CHANGED,
    SDL_WINDOWEVENT_MINIMIZED,
    SDL_WINDOWEVENT_MAXIMIZED,
    SDL_WINDOWEVENT_RESTORED,
    SDL_WINDOWEVENT_ENTER,
    SDL_WINDOWEVENT_LEAVE,
    SDL_WINDOWEVENT_FOCUS_GAINED,
    SDL_WINDOWEVENT_FOCUS_LOST,
    SDL_WINDOWEVENT_CLOSE,
};

struct SDL_WindowEvent {
    Uint32 type;
    Uint32 timestamp;
    Uint32 windowID;
    Uint8 event;
    Sint32 data1;
    Sint32 data2;
};

struct SDL_MouseMotionEvent {
    Uint32 type;
    Uint32 timestamp;
    Uint32 windowID;
    Uint32 which;
    Uint32 state;
    Sint32 x;  ///< window points from the left
    Sint32 y;  ///< window points from the top
    Sint32 xrel;
    Sint32 yrel;
};

struct SDL_MouseButtonEvent {
    Uint32 type;
    Uint32 timestamp;
    Uint32 windowID;
    Uint32 which;
    Uint8 button;
    Uint8 state;
    Uint8 clicks;
    Sint32 x;
    Sint32 y;
};

struct SDL_TouchFingerEvent {
    Uint32 type;
    Uint32 timestamp;
    SDL_TouchID touchId;
    SDL_FingerID fingerId;
    float x;  ///< 0..1 of the window's width
    float y;  ///< 0..1 of the window's height, from the top
    float dx;
    float dy;
    float pressure;
    Uint32 windowID;
};

union SDL_Event {
    Uint32 type;
    SDL_WindowEvent window;
    SDL_MouseMotionEvent motion;
    SDL_MouseButtonEvent button;
    SDL_TouchFingerEvent tfinger;
    Uint8 padding[56];
};

struct SDL_Window;  // defined by platform/render/WebWindow.cpp
using SDL_GLContext = void*;

extern "C" {
/// Waits `ms` milliseconds; in a browser frame nothing may block, so it returns at once.
void SDL_Delay(Uint32 ms);
/// Keeps the screen on (a wake lock where the browser has one) / lets it sleep again.
void SDL_DisableScreenSaver(void);
void SDL_EnableScreenSaver(void);
/// The persistent data folder of the page, "/data/" (IndexedDB, see storage/WebSync.h).
char* SDL_GetPrefPath(const char* org, const char* app);
void SDL_free(void* memory);
const char* SDL_GetError(void);
Uint64 SDL_GetPerformanceCounter(void);
Uint64 SDL_GetPerformanceFrequency(void);
Uint32 SDL_GetWindowID(SDL_Window* window);
}
