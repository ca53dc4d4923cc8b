#pragma once
// The stress level: the real engine with the modules a headless run installs, and
// assets/scenes/Stress.json built into it with the game's own components. Ten spouts
// (FluidEmitter) pour through a 2x gate (Multiplier) into an 80 m container whose floor is a
// bending bar (StickBlend) under a LevelEndDropletCounter. The scene is authored for 5,000
// droplets; another count scales every spout's EmissionCount, and past 5,000 the walls, the
// counter's trigger, the gate and the spouts are raised 20 m per 5,000 so that the pile
// stays in the container (10,000 droplets pile ~21 m high in it), and the counter's target
// is twice the droplets, so that the bar never breaks under them.
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics2d/Bodies2D.h"
#include "platform/render/Render.h"

class UIManager;

namespace bench {

class StressLevel {
  public:
    /// Builds the level for `droplets` droplets (even, at most 10,000), its 2D world stepping
    /// on `workers` threads. Frames last exactly 1/60 s: one physics step each.
    StressLevel(int droplets, int workers);
    ~StressLevel();
    StressLevel(const StressLevel&) = delete;
    StressLevel& operator=(const StressLevel&) = delete;

    /// Opens a 540 x 960 window (SDL_VIDEODRIVER=offscreen unless a driver is set) with the
    /// game's renderer and a camera that sees the whole container, so that every later frame
    /// is also drawn and shown as the game's window would. False and `error` on failure.
    bool OpenWindow(std::string* error);
    /// Saves the last drawn frame as a PNG (only with a window).
    bool SaveScreenshot(const std::string& path) const;
    /// One frame.
    void Tick() { engine_.Tick(); }
    /// Droplets switched on (copies of the droplet template).
    int Alive() const;
    /// Copies of the droplet template, switched on or waiting in the pool.
    int Copies() const;
    /// Droplets released so far by all spouts, clones included.
    engine::Engine& engine() { return engine_; }
    engine::physics2d::Physics2DSystem& physics() { return *physics_; }

  private:
    // Declared before the engine, so that its render system goes first and the renderer's
    // GL objects before the context.
    std::unique_ptr<engine::render::Window> window_;
    std::unique_ptr<engine::render::Renderer> renderer_;
    std::string dataDir_;
    engine::Engine engine_{engine::Engine::Config{1.0 / 60.0, false}};
    engine::physics2d::Physics2DSystem* physics_ = nullptr;
    engine::GameObject* droplet_ = nullptr;
};

}  // namespace bench
