#pragma once
// The parts an Engine is composed of, for the engine's own sources (Engine.cpp, and the
// objects and components that report their changes to the lifecycle). Everything else uses
// Engine.h.
#include "platform/core/Engine.h"
#include "platform/core/Frame.h"
#include "platform/core/GameClock.h"
#include "platform/core/ObjectLifecycle.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SystemList.h"

namespace engine {

struct Engine::Parts {
    Parts(Engine& engine, FrameConfig config)
        : routines(clock.time()),
          lifecycle(engine, routines),
          scenes(engine, lifecycle, systems, clock),
          frame(Frame::Parts{engine, clock, systems, scenes, lifecycle, routines}, config) {}

    // Declared in construction order: each part is built after the parts it uses.
    GameClock clock;
    SystemList systems;
    RoutineScheduler routines;
    ObjectLifecycle lifecycle;
    SceneLoader scenes;
    Frame frame;
};

}  // namespace engine
