#pragma once
// How many droplets a running game has in play: the checker's and the level benchmark's
// count of what is alive at a frame.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace droplets {

/// Droplet copies active in the hierarchy and not destroyed (pooled ones sit inactive).
inline int AliveDroplets(engine::Engine& e) {
    int alive = 0;
    for (const auto& o : e.objects())
        if (o && !o->IsDestroyed() && o->activeInHierarchy() && o->name().starts_with("Droplet"))
            ++alive;
    return alive;
}

}  // namespace droplets
