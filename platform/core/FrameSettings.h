#pragma once
// How an engine's frames run: the engine's fixed settings (FrameConfig) and the ones the
// game changes while it plays (AppSettings).

namespace engine {

struct FrameConfig {
    /// >0: every frame lasts exactly this many seconds (reproducible runs, no pacing).
    double fixedDt = 0;
    /// Sleep to the frame-rate target at the end of Tick (windowed play).
    bool pace = false;
};

struct AppSettings {
    int frameRateTarget = -1;  // -1: as fast as possible (or the display's rate with vsync)
    int swapInterval = 1;
    int screenSleep = -2;  // -1 never sleep, -2 system setting
};

}  // namespace engine
