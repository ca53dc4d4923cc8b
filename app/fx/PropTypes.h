#pragma once
// Scene-file registration of the props, the ragdoll switch and the sandbox's helpers, and
// of the 3D physics components they stand on.

/// Registers TableFlipL, TableFlipR, RaggdollActivator, SandboxLauncher,
/// SandboxRagdollTrigger and SandboxParticleClicker with the asset registry. Idempotent.
void RegisterPropTypes();
