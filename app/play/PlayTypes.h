#pragma once
// Scene-file registration of the fluid-play components.

#include "platform/core/Fwd.h"

/// Registers every component of app/play with the asset registry, and the shared materials
/// with the engine of this thread. Idempotent.
void RegisterPlayTypes();
/// Registers the shared looks the level files name by "material" ("Liquid", "Glass",
/// "Gate") with `engine`: each engine has its own. Idempotent.
void RegisterPlayMaterials(engine::Engine& engine);
