#pragma once
// Static checks of a level resource beyond what the loader already enforces (every field
// readable, every reference resolved): the parts a level needs to be playable.
#include <string>
#include <vector>

#include "platform/core/Fwd.h"

namespace droplets {

/// One-line faults of the loaded level template `root` from `file`, each naming the file,
/// the object and the field; empty when the level is sound.
std::vector<std::string> ValidateLevel(const engine::GameObject& root, const std::string& file);

}  // namespace droplets
