#pragma once
// A data dir that starts the game on a chosen level: a save file with that level and a
// settings store of an installation that has run before (so the record is read, not
// replaced). For the level checker, benchmarks and manual runs.
#include <filesystem>

namespace droplets {

/// Writes the save file and settings for `level` into `dir` (emptied first); throws
/// engine::FatalError when the folder cannot be written.
void PrepareLevelDataDir(int level, const std::filesystem::path& dir);

}  // namespace droplets
