#pragma once
// The persistent data folder: save file, settings store, logs. The executable sets it at
// start-up; the folder itself is created by the first write into it.
#include <filesystem>

namespace engine::storage {

/// Sets the current engine's data folder; until it is set, files resolve against the working
/// directory. A new folder also rebinds the settings store to it.
void SetDataDir(std::filesystem::path dir);
/// The current engine's data folder (empty when never set or with no engine).
const std::filesystem::path& DataDir();

}  // namespace engine::storage
