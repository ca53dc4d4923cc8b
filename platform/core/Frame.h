#pragma once
// The frame: one Tick() runs, in this order:
//   time -> scene loads -> input (systems' EarlyUpdate) -> fixed steps, each one: Start for
//   new components, the systems' FixedStep, then Step (steps accumulate on game
//   time; time scale 0 gives none) -> Start for new components -> Update -> routines ->
//   tweens and animation (systems' AfterRoutines) -> AfterUpdate -> destruction -> render
//   (systems) -> pacing.
#include <chrono>

#include "platform/core/FrameSettings.h"

namespace engine {

class Engine;
class GameClock;
class ObjectLifecycle;
class RoutineScheduler;
class SceneLoader;
class SystemList;

class Frame {
  public:
    struct Parts {
        Engine& engine;
        GameClock& clock;
        SystemList& systems;
        SceneLoader& scenes;
        ObjectLifecycle& objects;
        RoutineScheduler& routines;
    };
    Frame(Parts parts, FrameConfig config);

    /// Runs one frame.
    void Tick();

    FrameConfig& config() { return config_; }
    const FrameConfig& config() const { return config_; }
    AppSettings& settings() { return settings_; }

  private:
    void RunFixedSteps();
    void Pace();

    Parts parts_;
    FrameConfig config_;
    AppSettings settings_;
    double fixedAccumulator_ = 0;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace engine
