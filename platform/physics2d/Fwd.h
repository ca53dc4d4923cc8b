#pragma once
// Names of the 2D physics types, for headers that only hold pointers or references to them.
namespace engine::physics2d {

class BoxCollider2D;
class CircleCollider2D;
class Collider2D;
class CollisionReceiver2D;
class EdgeCollider2D;
class Physics2DSystem;
class PolygonCollider2D;
class Rigidbody2D;
class TriggerReceiver2D;
class World;
struct BodyId;
struct ShapeId;

}  // namespace engine::physics2d
