#pragma once
// Scene files: assets/scenes/<Name>.json, found by name, plus the build list
// (assets/scenes/BuildList.json: ["Opening", "Game", ...]) that gives build indices.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Fwd.h"

namespace engine::assets {

/// Settings of the assets module (none yet: the root is SetAssetsRoot's).
struct AssetsDef {};
/// Makes the engine load scenes from the assets root's scenes/ folder (once) and sets its
/// build list from scenes/BuildList.json when there is one.
void Install(Engine& engine, const AssetsDef& def = {});
/// The name error lines give the file a scene was built from ("assets/scenes/Game.json");
/// empty for a scene built in code.
std::string SceneFileLabel(const Scene& scene);
/// Reads and parses a scene's file ahead of its load, which then takes it instead of
/// reading it again. The parsed file, or nullptr where there is no readable scene file of
/// that name (the load then reports why, as it would have).
const nlohmann::json* PrereadScene(Engine& engine, const std::string& name);

}  // namespace engine::assets
