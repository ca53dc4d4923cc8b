#pragma once
// Scene-file registration of the steering, camera-rig and mesh-outline components.

/// Registers SwipeController, CameraController, CameraShaker and SetPolygonCollider3D with
/// the asset registry. Idempotent.
void RegisterSteeringTypes();
