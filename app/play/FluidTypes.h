#pragma once
// Scene-file registration of the fluid components: FluidEmitter, Multiplier,
// LevelEndDropletCounter and StickBlend, with their authored fields.

/// Registers the fluid components with the asset registry. Idempotent.
void RegisterFluidTypes();
