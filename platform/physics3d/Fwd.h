#pragma once
// Names of the 3D physics types, for headers that only hold pointers or references to them.
namespace engine::physics3d {

class BoxCollider;
class CapsuleCollider;
class Collider;
class CollisionReceiver3D;
class Physics3DSettings;
class Physics3DSystem;
class PointerReceiver3D;
class Rigidbody;
class SphereCollider;
struct BodyId;
struct ColliderId;
struct WorldId;

}  // namespace engine::physics3d
