#pragma once
// Scene-file registration of the fluid-play components.

/// Registers every component of app/play with the asset registry. Idempotent.
void RegisterPlayTypes();
