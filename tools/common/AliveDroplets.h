#pragma once
// How many droplets a running game has in play, and how many bodies its physics steps: the
// checker's and the level benchmark's counts of a frame.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics2d/Bodies2D.h"

namespace droplets {

/// Droplet copies active in the hierarchy and not destroyed (pooled ones sit inactive).
inline int AliveDroplets(engine::Engine& e) {
    int alive = 0;
    for (const auto& o : e.objects())
        if (o && !o->IsDestroyed() && o->activeInHierarchy() && o->name().starts_with("Droplet"))
            ++alive;
    return alive;
}

/// Bodies the 2D world steps (awake or asleep, not static, not switched off): still water
/// is alive but not stepped.
inline int SteppedBodies(engine::Engine& e) {
    auto* physics = e.GetSystem<engine::physics2d::Physics2DSystem>();
    return physics ? physics->world().Stats().steppedBodies : 0;
}

}  // namespace droplets
