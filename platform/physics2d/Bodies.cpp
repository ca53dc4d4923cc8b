// Bodies: creation, destruction and the per-body state behind BodyId.
#include "platform/physics2d/WorldImpl.h"

namespace engine::physics2d {
namespace {

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
    }
    return b2_staticBody;
}

}  // namespace

BodyId World::CreateBody(const BodyDef& def) {
    Impl& m = *impl_;
    if (!m.Unlocked()) return {};
    b2BodyDef bd;
    bd.type = ToB2(def.type);
    bd.position = physics2d::ToB2(def.position);
    bd.angle = def.angle;
    bd.linearVelocity = physics2d::ToB2(def.linearVelocity);
    bd.angularVelocity = def.angularVelocity;
    bd.linearDamping = def.linearDamping;
    bd.angularDamping = def.angularDamping;
    bd.gravityScale = def.gravityScale;
    bd.fixedRotation = def.fixedRotation;
    bd.bullet = def.bullet;
    bd.enabled = def.enabled;
    bd.awake = def.awake;
    bd.allowSleep = def.allowSleep;
    std::uint32_t slot;
    if (!m.freeBodies.empty()) {
        slot = m.freeBodies.back();
        m.freeBodies.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m.bodies.size());
        m.bodies.emplace_back();
    }
    bd.userData.pointer = slot;
    BodyRecord& r = m.bodies[slot];
    r.body = m.world.CreateBody(&bd);
    r.userData = def.userData;
    r.restingFor = 0.0f;
    return {slot + 1, r.generation};
}

void World::DestroyBody(BodyId id) {
    Impl& m = *impl_;
    BodyRecord* r = m.Find(id);
    if (!r || !m.Unlocked()) return;
    m.WakeContacts(r->body);  // what rested on it falls
    m.scratchSlots.assign(r->shapes.begin(), r->shapes.end());
    m.world.DestroyBody(r->body);  // ends its contacts while its shapes are still known
    for (std::uint32_t s : m.scratchSlots) m.FreeShapeSlot(s);
    r->body = nullptr;
    r->shapes.clear();
    r->userData = 0;
    ++r->generation;
    m.freeBodies.push_back(id.index1 - 1);
}

bool World::IsValid(BodyId id) const {
    return impl_->Find(id) != nullptr;
}

BodyType World::GetType(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    if (!r) return BodyType::Static;
    switch (r->body->GetType()) {
        case b2_kinematicBody:
            return BodyType::Kinematic;
        case b2_dynamicBody:
            return BodyType::Dynamic;
        default:
            return BodyType::Static;
    }
}

void World::SetType(BodyId id, BodyType type) {
    BodyRecord* r = impl_->Find(id);
    if (!r || !impl_->Unlocked()) return;
    impl_->WakeContacts(r->body);
    r->body->SetType(ToB2(type));
}

void World::SetTransform(BodyId id, glm::vec2 position, float angle) {
    Impl& m = *impl_;
    BodyRecord* r = m.Find(id);
    if (!r || !m.Unlocked()) return;
    b2Body* b = r->body;
    // Syncing an unmoved object every frame must not keep it awake.
    if (b->GetPosition() == physics2d::ToB2(position) && b->GetAngle() == angle) return;
    b->SetTransform(physics2d::ToB2(position), angle);
    if (b->GetType() != b2_staticBody) {
        b->SetAwake(true);
        return;
    }
    // A static body wakes nothing by itself: wake what it now overlaps.
    for (std::uint32_t s : r->shapes) m.WakeOverlapping(m.ShapeBounds(m.shapes[s]));
}

glm::vec2 World::GetPosition(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r ? ToGlm(r->body->GetPosition()) : glm::vec2(0.0f);
}

float World::GetAngle(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r ? r->body->GetAngle() : 0.0f;
}

void World::SetLinearVelocity(BodyId id, glm::vec2 v) {
    if (BodyRecord* r = impl_->Find(id)) r->body->SetLinearVelocity(physics2d::ToB2(v));
}

glm::vec2 World::GetLinearVelocity(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r ? ToGlm(r->body->GetLinearVelocity()) : glm::vec2(0.0f);
}

void World::SetAngularVelocity(BodyId id, float omega) {
    if (BodyRecord* r = impl_->Find(id)) r->body->SetAngularVelocity(omega);
}

float World::GetAngularVelocity(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r ? r->body->GetAngularVelocity() : 0.0f;
}

void World::ApplyForce(BodyId id, glm::vec2 force) {
    // Box2D accumulates forces until the end of the next step, then clears them.
    if (BodyRecord* r = impl_->Find(id)) r->body->ApplyForceToCenter(physics2d::ToB2(force), true);
}

void World::ApplyLinearImpulse(BodyId id, glm::vec2 impulse) {
    if (BodyRecord* r = impl_->Find(id)) {
        r->body->ApplyLinearImpulseToCenter(physics2d::ToB2(impulse), true);
    }
}

float World::GetMass(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r ? r->body->GetMass() : 0.0f;
}

void World::SetGravityScale(BodyId id, float scale) {
    if (BodyRecord* r = impl_->Find(id)) {
        r->body->SetGravityScale(scale);
        r->body->SetAwake(true);
    }
}

float World::GetGravityScale(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r ? r->body->GetGravityScale() : 0.0f;
}

void World::SetDamping(BodyId id, float linear, float angular) {
    if (BodyRecord* r = impl_->Find(id)) {
        r->body->SetLinearDamping(linear);
        r->body->SetAngularDamping(angular);
    }
}

void World::SetFixedRotation(BodyId id, bool fixed) {
    if (BodyRecord* r = impl_->Find(id)) r->body->SetFixedRotation(fixed);
}

void World::SetBullet(BodyId id, bool bullet) {
    if (BodyRecord* r = impl_->Find(id)) r->body->SetBullet(bullet);
}

void World::SetEnabled(BodyId id, bool enabled) {
    Impl& m = *impl_;
    BodyRecord* r = m.Find(id);
    if (!r || !m.Unlocked() || r->body->IsEnabled() == enabled) return;
    b2Body* b = r->body;
    if (!enabled) {
        m.WakeContacts(b);
        b->SetEnabled(false);  // ends its contacts now; exits come out after the next step
        return;
    }
    b->SetEnabled(true);
    if (b->GetType() != b2_staticBody) {
        b->SetAwake(true);
    } else {
        for (std::uint32_t s : r->shapes) m.WakeOverlapping(m.ShapeBounds(m.shapes[s]));
    }
}

bool World::IsEnabled(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r && r->body->IsEnabled();
}

void World::SetAwake(BodyId id, bool awake) {
    if (BodyRecord* r = impl_->Find(id)) r->body->SetAwake(awake);
}

bool World::IsAwake(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r && r->body->IsAwake();
}

void World::SetUserData(BodyId id, std::uint64_t data) {
    if (BodyRecord* r = impl_->Find(id)) r->userData = data;
}

std::uint64_t World::GetUserData(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r ? r->userData : 0;
}

}  // namespace engine::physics2d
