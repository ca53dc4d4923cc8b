#pragma once
// The persistent data folder: save file, settings store, logs. The executable sets it at
// start-up; the folder itself is created by the first write into it.
#include <filesystem>

#include "platform/core/Fwd.h"

namespace engine::storage {

/// Sets the engine's data folder; until it is set, files resolve against the working
/// directory. A new folder also rebinds the settings store to it.
void SetDataDir(Engine& engine, std::filesystem::path dir);
/// The engine's data folder (empty when never set).
const std::filesystem::path& DataDir(Engine& engine);

}  // namespace engine::storage
