#pragma once
// Holds a finished level still behind its end panel: every spout stops pouring and the 2D
// world stops stepping, so nothing pours, nothing is cloned and nothing moves while the
// panel animates (tweens and routines run on). A retry or the next level loads a fresh
// scene, with a world of its own that runs.
#include "platform/core/Fwd.h"

namespace droplets {

/// Stops the spouts of the running level and holds its 2D physics still.
void HoldLevelStill(engine::Engine& e);
/// Lets the 2D physics step again (the world outlives the scene that held it).
void LetLevelRun(engine::Engine& e);

}  // namespace droplets
