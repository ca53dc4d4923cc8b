#pragma once
// Scene-file registration of the effects, props and helper components.

/// Registers every component of app/fx with the asset registry. Idempotent.
void RegisterFxTypes();
