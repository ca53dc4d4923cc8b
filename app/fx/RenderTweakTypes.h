#pragma once
// Scene-file registration of the render and facing tweaks.

/// Registers CustomRenderQueue, DepthTexture and LookAtToCamera with the asset registry.
/// Idempotent.
void RegisterRenderTweakTypes();
