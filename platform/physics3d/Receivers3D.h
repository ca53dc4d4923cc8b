#pragma once
// What components implement to hear from the 3D world. Physics3DSystem calls every
// enabled component of the object involved that implements the interface.
#include "platform/core/Fwd.h"
#include "platform/core/Math.h"
#include "platform/physics3d/Fwd.h"

namespace engine::physics3d {

/// What a collision-begin event tells each side.
struct Collision3D {
    Collider* collider = nullptr;       ///< the other side's collider
    Collider* otherCollider = nullptr;  ///< this side's collider
    GameObject* gameObject = nullptr;   ///< the other side's object
    Rigidbody* rigidbody = nullptr;     ///< the other side's body; null for a static collider
    Vec3 point{0};                      ///< world, one contact point
    Vec3 normal{0};                     ///< unit, world, from the other side towards this one
};

/// Collision-begin events, delivered after the step to the objects of both colliders (and
/// to a body's object when the collider sits on a child of it).
class CollisionReceiver3D {
  public:
    virtual ~CollisionReceiver3D() = default;
    virtual void OnHit(const Collision3D& /*collision*/) {}
};

/// Where the pointer's ray meets a collider.
struct PointerHit3D {
    Collider* collider = nullptr;
    Vec3 point{0};           ///< world
    Vec3 normal{0};          ///< unit, world
    Vec2 screenPosition{0};  ///< pixels, bottom-left origin
};

/// The pointer over the colliders of an object, through the main camera. A mouse hovers
/// whenever it is on screen; a finger only while it is down, so a tap enters, goes down,
/// goes up and exits. Only button 0 (first touch, left mouse button) presses. Delivered
/// once a frame after Update and routines, before animation; the input state read then is
/// that frame's (input::ButtonDown(0) is true in the frame of the press).
class PointerReceiver3D {
  public:
    virtual ~PointerReceiver3D() = default;
    /// The pointer came over one of the object's colliders.
    virtual void OnMouseEnter(const PointerHit3D& /*hit*/) {}
    /// Every frame while the pointer is over one of the object's colliders (the frame it
    /// entered included).
    virtual void OnMouseOver(const PointerHit3D& /*hit*/) {}
    /// The pointer left the object's colliders.
    virtual void OnMouseExit() {}
    /// Button 0 went down over one of the object's colliders.
    virtual void OnMouseDown(const PointerHit3D& /*hit*/) {}
    /// Button 0 went up after going down on this object, wherever the pointer is now.
    virtual void OnMouseUp() {}
    /// Button 0 went up over the same object it went down on: a click.
    virtual void OnMouseUpAsButton(const PointerHit3D& /*hit*/) {}
};

}  // namespace engine::physics3d
