/*
 * Keeps a body's settings in the component and also passes them to the physics world while a body
 * exists, so setters work at either time. Enabling asks the system for a body; disabling gives it
 * back. Velocities go straight to the body once there is one.
 */
#include "platform/physics3d/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/physics3d/Physics3DSystem.h"

namespace engine::physics3d {

void Rigidbody::Enabled() {
    system_ = &Physics3DSystem::Of(engine());
    system_->CreateBody(*this);
}

void Rigidbody::Disabled() {
    // Clearing system_ below makes a second call do nothing, as when Destroying follows Disabled.
    if (system_) system_->ReleaseBody(*this);
    system_ = nullptr;
}

void Rigidbody::Destroying() {
    Disabled();
}

void Rigidbody::SetMass(float kg) {
    // Negated so that NaN is refused too; the old mass then stays.
    if (!(kg > 0.0f)) return;
    mass_ = kg;
    // Qualified because the member of the same name hides the free function.
    if (!IsNull(body_)) physics3d::SetMass(body_, kg);
}

void Rigidbody::SetDrag(float linear, float angular) {
    drag_ = linear;
    angularDrag_ = angular;
    if (!IsNull(body_)) SetDamping(body_, linear, angular);
}

void Rigidbody::SetKinematic(bool kinematic) {
    kinematic_ = kinematic;
    if (!IsNull(body_)) physics3d::SetKinematic(body_, kinematic);
}

void Rigidbody::SetCollisionDetectionMode(CollisionMode mode) {
    mode_ = mode;
    if (!IsNull(body_)) SetCollisionMode(body_, mode);
}

Vec3 Rigidbody::velocity() const {
    return IsNull(body_) ? pendingVelocity_ : GetLinearVelocity(body_);
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (IsNull(body_))
        pendingVelocity_ = v;
    else
        SetLinearVelocity(body_, v);
}

Vec3 Rigidbody::angularVelocity() const {
    return IsNull(body_) ? pendingAngularVelocity_ : GetAngularVelocity(body_);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (IsNull(body_))
        pendingAngularVelocity_ = w;
    else
        physics3d::SetAngularVelocity(body_, w);
}

bool Rigidbody::IsSleeping() const {
    return !IsNull(body_) && physics3d::IsSleeping(body_);
}

}  // namespace engine::physics3d
