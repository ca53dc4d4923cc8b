#pragma once
// The stress level: the real engine with the modules a headless run installs, and
// assets/scenes/Stress.json built into it with the game's own components. Ten spouts
// (FluidEmitter) pour through a 2x gate (Multiplier) into an 80 m container whose floor is a
// bending bar (StickBlend) under a LevelEndDropletCounter. The scene is authored for 5,000
// droplets; a smaller count scales every spout's EmissionCount down.
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics2d/Bodies2D.h"

class UIManager;

namespace bench {

class StressLevel {
  public:
    /// Builds the level for `droplets` droplets (even, at most 5,000 with the authored
    /// spouts). Frames last exactly 1/60 s: one physics step each.
    explicit StressLevel(int droplets);
    ~StressLevel();
    StressLevel(const StressLevel&) = delete;
    StressLevel& operator=(const StressLevel&) = delete;

    /// One frame.
    void Tick() { engine_.Tick(); }
    /// Droplets switched on (copies of the droplet template).
    int Alive() const;
    /// Droplets released so far by all spouts, clones included.
    engine::Engine& engine() { return engine_; }
    engine::physics2d::Physics2DSystem& physics() { return *physics_; }

  private:
    std::string dataDir_;
    engine::Engine engine_{engine::Engine::Config{1.0 / 60.0, false}};
    engine::physics2d::Physics2DSystem* physics_ = nullptr;
    engine::GameObject* droplet_ = nullptr;
};

}  // namespace bench
