#pragma once
// The persistent data folder: save file, settings store, logs. The executable sets it at
// start-up; the folder itself is created by the first write into it.
#include <filesystem>

namespace engine::storage {

/// Sets the data folder; until it is set, files resolve against the working directory.
void SetDataDir(std::filesystem::path dir);
/// The data folder set last (empty when never set).
const std::filesystem::path& DataDir();

}  // namespace engine::storage
