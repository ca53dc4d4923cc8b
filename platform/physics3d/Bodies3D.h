#pragma once
// Scene components over the 3D world (Physics3D.h is the low-level adapter they use):
//   Rigidbody.h          a body: mass, drag, kinematic switch, velocities, collision mode
//   Collider3D.h         box, sphere and capsule colliders with enable switches
//   Receivers3D.h        collision and pointer (hover, press, click) receivers
//   Physics3DSystem.h    the world: fixed steps, pose sync both ways, events, rays
//   Physics3DSettings.h  gravity and layer pairs from a scene file
#include "platform/physics3d/Collider3D.h"
#include "platform/physics3d/Physics3DSettings.h"
#include "platform/physics3d/Physics3DSystem.h"
#include "platform/physics3d/Receivers3D.h"
#include "platform/physics3d/Rigidbody.h"

namespace engine::physics3d {

/// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider and Physics3DSettings
/// with the asset registry:
///   {"type": "Rigidbody", "mass": 2, "drag": 0, "angularDrag": 0.05, "isKinematic": true,
///    "collisionDetectionMode": "Continuous"}
///   {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1], "enabled": false}
///   {"type": "SphereCollider", "radius": 0.5}
///   {"type": "CapsuleCollider", "radius": 0.3, "height": 1.6, "direction": 1}
///   {"type": "Physics3DSettings", "gravity": [0, -9.81, 0],
///    "ignoreLayerCollisions": [["DeadAI", "Projectile"]]}
/// Idempotent.
void RegisterPhysics3DTypes();

}  // namespace engine::physics3d
