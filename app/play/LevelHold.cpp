/*
 * Halts the level's pouring and its 2D physics stepping, and can resume the stepping alone.
 */
#include "app/play/LevelHold.h"

#include "app/play/FluidEmitter.h"
#include "platform/core/Engine.h"
#include "platform/physics2d/Bodies2D.h"

namespace droplets {

void HoldLevelStill(engine::Engine& e) {
    for (FluidEmitter* spout : e.FindAllActive<FluidEmitter>(true)) spout->Stop();
    if (auto* physics = e.GetSystem<engine::physics2d::Physics2DSystem>()) physics->SetHeld(true);
}

// Spouts stopped by HoldLevelStill stay stopped; this does not start them again.
void LetLevelRun(engine::Engine& e) {
    if (auto* physics = e.GetSystem<engine::physics2d::Physics2DSystem>()) physics->SetHeld(false);
}

}  // namespace droplets
