// The few SDL2 calls outside the window that the engine makes, for the browser build
// (see web/compat/SDL2/SDL.h).
#include <SDL2/SDL.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>

namespace {

// A screen wake lock while the game asks the screen to stay on (the "never sleep"
// setting, made as the opening scene starts and held while the levels play). Browsers
// drop the lock whenever the page is hidden; it is asked for again when the page is
// visible. Browsers without the API (or pages not served securely) let the screen sleep.
// clang-format off
EM_JS(void, SetWakeLock, (int on), {
    const state = Module.dropletsWakeLock ||
                  (Module.dropletsWakeLock = {want : false, lock : null, pending : false});
    state.want = !!on;
    const apply = function() {
        if (!navigator.wakeLock) return;
        if (state.want && !state.lock && !state.pending &&
            document.visibilityState === "visible") {
            state.pending = true;
            navigator.wakeLock.request("screen")
                .then(function(lock) {
                    state.pending = false;
                    state.lock = lock;
                    lock.addEventListener("release", function() {
                        if (state.lock === lock) state.lock = null;
                    });
                    if (!state.want) apply();  // switched off while asking
                })
                .catch(function() { state.pending = false; });
        } else if (!state.want && state.lock) {
            const lock = state.lock;
            state.lock = null;
            lock.release().catch(function(){});
        }
    };
    if (!state.listening) {
        state.listening = true;
        document.addEventListener("visibilitychange", apply);
    }
    apply();
});
// clang-format on

}  // namespace

extern "C" {

void SDL_Delay(Uint32) {}

void SDL_DisableScreenSaver(void) {
    SetWakeLock(1);
}

void SDL_EnableScreenSaver(void) {
    SetWakeLock(0);
}

char* SDL_GetPrefPath(const char*, const char*) {
    return strdup("/data/");
}

void SDL_free(void* memory) {
    std::free(memory);
}

const char* SDL_GetError(void) {
    return "";
}

Uint64 SDL_GetPerformanceCounter(void) {
    return static_cast<Uint64>(emscripten_get_now() * 1000.0);  // microseconds
}

Uint64 SDL_GetPerformanceFrequency(void) {
    return 1000000;
}

}  // extern "C"
