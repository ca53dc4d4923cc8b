#pragma once
// Colliders: box, sphere and capsule shapes of a Rigidbody found on the object or above
// it, or, without one, static colliders that follow their object when it is moved.
//
// The component's enabled switch is the collider's: a disabled collider neither collides
// nor is hit by rays, and its body's inertia follows the colliders left. The layer is the
// object's layer (engine::Layers), read again before every step. Sizes are in the
// object's local units and scale with its world scale; `center` is in the same frame.
// After changing a size, `center` or a child collider's placement, call Rebuild().
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics3d/Fwd.h"
#include "platform/physics3d/Physics3D.h"

namespace engine::physics3d {

class Collider : public Component {
  public:
    /// Centre of the shape in the object's local space.
    Vec3 center{0, 0, 0};

    /// The body this collider belongs to; null for a static collider.
    Rigidbody* attachedRigidbody() const { return attached_; }
    /// The collider in the world; null until it has been made.
    ColliderId id() const { return collider_; }
    /// Makes the shape anew from the current fields and placement.
    void Rebuild();

    void Enabled() override;
    void Disabled() override;
    void Destroying() override;

  protected:
    /// The shape in the object's local units, before scale and placement.
    virtual ColliderDef LocalShape() const = 0;

  private:
    friend class Physics3DSystem;
    friend class Rigidbody;
    Rigidbody* attached_ = nullptr;
    ColliderId collider_;
    Physics3DSystem* system_ = nullptr;  // while attached
    int layer_ = 0;
    unsigned syncedVersion_ = 0;  // static colliders: the object pose last given to the world
};

class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};

  protected:
    ColliderDef LocalShape() const override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

  protected:
    ColliderDef LocalShape() const override;
};

/// A capsule along one local axis: 0 x, 1 y (default), 2 z; `height` is end to end.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

  protected:
    ColliderDef LocalShape() const override;
};

}  // namespace engine::physics3d
