#pragma once
// Start-up's part of the game's set-up: its component types for scene files, and the
// static container holder.

namespace droplets {

/// Registers OpeningInstaller, DontDestroy and QuarroCouroutine with the asset registry
/// (once; later calls do nothing).
void RegisterStartupTypes();

/// Clears the static that outlives an engine (the project-wide container holder); call
/// before starting a new engine in the same process.
void ResetStartupState();

}  // namespace droplets
