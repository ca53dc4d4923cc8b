#include "platform/physics3d/Collider3D.h"

#include "platform/core/Engine.h"
#include "platform/physics3d/Physics3DSystem.h"

namespace engine::physics3d {

void Collider::Enabled() {
    Physics3DSystem::Of(Engine::Current()).Attach(*this);
}

void Collider::Disabled() {
    // Switched off, not destroyed: switching it on again is cheap and keeps its place.
    if (Physics3DSystem::Get() && !IsNull(collider_)) physics3d::SetEnabled(collider_, false);
}

void Collider::Destroying() {
    if (auto* s = Physics3DSystem::Get()) s->Detach(*this);
}

void Collider::Rebuild() {
    auto* s = Physics3DSystem::Get();
    if (!s || IsNull(collider_)) return;
    s->Detach(*this);
    if (IsRunning()) s->Attach(*this);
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
