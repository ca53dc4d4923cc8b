#pragma once
// Scene-file registration of the particle spawning components.

/// Registers ParticleManager and FructuredParticleManager with the asset registry.
/// Idempotent.
void RegisterParticleTypes();
