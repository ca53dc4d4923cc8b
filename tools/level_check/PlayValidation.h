#pragma once
// Checks of a level as it stands in the running game scene, on its first frame, where the
// game scene's steered body and start panel are there to measure it against:
// - no collider of the level lies within the steered body's reach (dragged from one end of
//   its band to the other, on every stage), so it never passes through a wall nor starts
//   inside an obstacle; a moving part counts with its whole travel;
// - no label, gate or eater of the level lies under the start panel's text or icons.
#include <string>
#include <vector>

#include "platform/core/Fwd.h"

namespace droplets {

/// One-line faults naming `file`, the object and what is wrong; empty when sound. Needs the
/// game scene with its level, swipe controller, camera and start panel.
std::vector<std::string> ValidateLevelInPlay(engine::Engine& engine, const std::string& file);

}  // namespace droplets
