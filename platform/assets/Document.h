#pragma once
// Scene and resource files. A file is a JSON object with a list of objects:
// {
//   "objects": [
//     {"id": 1, "name": "Spout", "active": true, "layer": "Default", "parent": 0,
//      "position": [0, 8, 0], "rotation": [0, 0, 180], "scale": [1, 1, 1],
//      "components": [{"type": "FluidEmitter", "id": 2, "EmissionCount": 40, "Fluid":
//                      {"resource": "Templates/Droplet"}, "tmp": 7}]},
//     {"id": 5, "template": "Templates/Gate", "name": "Gate 3x", "parent": 1,
//      "position": [1, 2, 0], "overrides": {"Multiplier": {"multiplyCount": 3}}}
//   ]
// }
// Ids are positive integers unique in the file; a component refers to others by id.
// Positions, rotations (Euler degrees) and scales are local to the parent.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"

namespace engine::assets {

/// Whether the references a file leaves null are checked against the registry once it is
/// built. Copies skip it: what they copy was checked when it was loaded.
enum class ReferenceCheck { Check, Skip };

/// Creates the objects of a parsed file in `scene` (not live yet: the caller activates
/// them). Returns the root objects in file order. Throws AssetError naming the file,
/// object and field of the first fault, a required reference left null included.
std::vector<GameObject*> BuildDocument(const nlohmann::json& doc, const std::string& file,
                                       Scene* scene,
                                       ReferenceCheck references = ReferenceCheck::Check);

/// Writes a live hierarchy in the same form (for copying scene objects).
nlohmann::json WriteHierarchy(const GameObject& root);

/// Reads a JSON file; throws AssetError "<file>: <reason>" for unreadable or invalid JSON.
nlohmann::json ReadJsonFile(const std::string& path, const std::string& label);

}  // namespace engine::assets
