#include "platform/physics3d/Collider3D.h"

#include "platform/core/Engine.h"
#include "platform/physics3d/Physics3DSystem.h"

namespace engine::physics3d {

void Collider::Enabled() {
    system_ = &Physics3DSystem::Of(engine());
    system_->Attach(*this);
}

void Collider::Disabled() {
    // Switched off, not destroyed: switching it on again is cheap and keeps its place.
    if (system_ && !IsNull(collider_)) physics3d::SetEnabled(collider_, false);
}

void Collider::Destroying() {
    if (system_) system_->Detach(*this);
    system_ = nullptr;
}

void Collider::Rebuild() {
    Physics3DSystem* s = system_;
    if (!s || IsNull(collider_)) return;
    s->Detach(*this);
    if (IsRunning())
        s->Attach(*this);
    else
        system_ = nullptr;
}

ColliderDef BoxCollider::LocalShape() const {
    ColliderDef d;
    d.shape = ShapeType::Box;
    d.halfExtents = 0.5f * glm::abs(size);
    return d;
}

ColliderDef SphereCollider::LocalShape() const {
    ColliderDef d;
    d.shape = ShapeType::Sphere;
    d.radius = radius;
    return d;
}

ColliderDef CapsuleCollider::LocalShape() const {
    ColliderDef d;
    d.shape = ShapeType::Capsule;
    d.radius = radius;
    d.height = height;
    // The adapter's capsules run along local y; turn y onto the chosen axis.
    if (direction == 0)
        d.offsetRotation = glm::angleAxis(glm::half_pi<float>(), Vec3(0, 0, 1));
    else if (direction == 2)
        d.offsetRotation = glm::angleAxis(glm::half_pi<float>(), Vec3(1, 0, 0));
    return d;
}

}  // namespace engine::physics3d
