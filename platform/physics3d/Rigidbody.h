#pragma once
// Rigidbody: makes its object a 3D body of the engine's Physics3DSystem. Colliders on the
// object, and on children without a body of their own, give it its shape.
//
// Dynamic bodies move under the world's gravity and contacts; after each step their
// objects take the bodies' world poses. Kinematic bodies follow their objects: moving the
// object (or an animated parent) moves the body over the next step, pushing what it meets.
// Moving a dynamic body's object teleports the body.
//
// Disabling the component (or its object) takes the body out of the world; enabling it
// makes the body afresh, at rest, where the object is. The colliders wait for it meanwhile,
// and wait for good when the component is destroyed.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics3d/Fwd.h"
#include "platform/physics3d/Physics3D.h"

namespace engine::physics3d {

class Rigidbody : public Component {
  public:
    /// Mass in kg (> 0).
    float mass() const { return mass_; }
    void SetMass(float kg);
    /// Fractions of linear and angular velocity lost per second (0..1).
    float drag() const { return drag_; }
    float angularDrag() const { return angularDrag_; }
    void SetDrag(float linear, float angular);

    /// Kinematic bodies follow their object and ignore forces; turning it off hands the
    /// body to the simulation with the velocity of its last move.
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    /// Continuous sweeps a fast body so it does not pass through thin colliders.
    CollisionMode collisionDetectionMode() const { return mode_; }
    void SetCollisionDetectionMode(CollisionMode mode);

    /// Linear velocity in world units per second.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// Angular velocity in radians per second about world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    /// True when the body rests and is not simulated until something touches it.
    bool IsSleeping() const;
    /// The body in the world; null while the component is not enabled.
    BodyId id() const { return body_; }

    void Enabled() override;
    void Disabled() override;
    void Destroying() override;

  private:
    friend class Physics3DSystem;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool kinematic_ = false;
    CollisionMode mode_ = CollisionMode::Discrete;
    // Velocities set before the body exists are given to it when it is made.
    Vec3 pendingVelocity_{0};
    Vec3 pendingAngularVelocity_{0};
    BodyId body_;
    unsigned syncedVersion_ = 0;
    Physics3DSystem* system_ = nullptr;  // while enabled
};

}  // namespace engine::physics3d
