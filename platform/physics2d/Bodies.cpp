// Bodies: creation, destruction and the per-body state behind BodyId.
#include <cmath>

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

bool SameTransform(b2WorldTransform xf, b2Vec2 p, b2Rot q) {
    return xf.p.x == p.x && xf.p.y == p.y && xf.q.c == q.c && xf.q.s == q.s;
}

}  // namespace

BodyId World::CreateBody(const BodyDef& def) {
    Impl& m = *impl_;
    b2BodyDef bd = b2DefaultBodyDef();
    bd.type = ToB2(def.type);
    bd.position = physics2d::ToB2(def.position);
    bd.rotation = RotOf(def.angle);
    bd.linearVelocity = physics2d::ToB2(def.linearVelocity);
    bd.angularVelocity = def.angularVelocity;
    bd.linearDamping = def.linearDamping;
    bd.angularDamping = def.angularDamping;
    bd.gravityScale = def.gravityScale;
    bd.motionLocks.angularZ = def.fixedRotation;
    bd.isBullet = def.bullet;
    bd.isEnabled = def.enabled;
    bd.isAwake = def.awake;
    bd.enableSleep = def.allowSleep;
    const b2BodyId body = b2CreateBody(m.world, &bd);
    if (B2_IS_NULL(body)) return {};  // inside a step: Box2D refuses
    std::uint32_t slot;
    if (!m.freeBodies.empty()) {
        slot = m.freeBodies.back();
        m.freeBodies.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m.bodies.size());
        m.bodies.emplace_back().generation = m.firstGeneration;
    }
    BodyRecord& r = m.bodies[slot];
    r.body = body;
    r.type = bd.type;
    r.enabled = bd.isEnabled;
    // Box2D's move events name the body by this (the trigger pass reads them).
    b2Body_SetUserData(body, reinterpret_cast<void*>(std::uintptr_t{slot} + 1));
    r.userData = def.userData;
    ++m.liveBodies;
    if (Impl::Stepped(r)) ++m.steppedBodies;
    m.UpdateMass(body);
    const BodyId id = m.BodyIdOf(slot);
    if (def.type == BodyType::Dynamic) m.newBodies.push_back(id);
    return id;
}

// New bodies placed right inside another are moved a millimetre sideways before their first
// step; the solver parts them from there.
//  - Two circles with one centre get no normal from Box2D v3 (it is zero there), so they
//    would stay one inside the other for good: a gate's clones, placed where the droplet
//    that entered it is, would fall on as one. Box2D 2.4 parted such circles along +x, and
//    so does this, a millimetre more for each further body on the same place.
//  - A spout releases every droplet at one point, each into the one before; Box2D v3 parts
//    them exactly vertically, and with nothing to tip it the stream stands on the floor as
//    a tower of droplets balanced on each other's tops. A body whose centre lies inside
//    another's shape is moved aside once, alternately left and right, to tip it.
void World::Impl::PartCoincidentBodies() {
    constexpr float kSamePlace = 1e-5f;  // m
    constexpr float kNudge = 0.001f;     // m
    struct Probe {
        b2BodyId self;
        b2Vec2 at;
        bool same = false;    // another body's origin is here
        bool inside = false;  // the point lies inside another body's shape
    };
    auto probeAt = [this](b2BodyId self, b2Vec2 at) {
        Probe probe{self, at};
        auto check = [](b2ShapeId shape, void* context) {
            auto& p = *static_cast<Probe*>(context);
            const b2BodyId other = b2Shape_GetBody(shape);
            if (B2_ID_EQUALS(other, p.self) || b2Body_GetType(other) != b2_dynamicBody) return true;
            const b2Pos q = b2Body_GetPosition(other);
            p.same = std::fabs(q.x - p.at.x) < kSamePlace && std::fabs(q.y - p.at.y) < kSamePlace;
            p.inside = p.inside || b2Shape_TestPoint(shape, p.at);
            return !p.same;
        };
        const b2AABB box{{at.x - kSamePlace, at.y - kSamePlace},
                         {at.x + kSamePlace, at.y + kSamePlace}};
        b2World_OverlapAABB(world, b2Pos_zero, box, b2DefaultQueryFilter(), check, &probe);
        return probe;
    };
    for (const BodyId id : newBodies) {
        const BodyRecord* r = Find(id);
        if (!r || r->type != b2_dynamicBody || !r->enabled) continue;
        const b2Rot q = b2Body_GetRotation(r->body);
        Probe probe = probeAt(r->body, b2Body_GetPosition(r->body));
        bool moved = false;
        for (int tries = 0; probe.same && tries < 8; ++tries) {
            b2Body_SetTransform(r->body, {probe.at.x + kNudge, probe.at.y}, q);
            probe = probeAt(r->body, {probe.at.x + kNudge, probe.at.y});
            moved = true;
        }
        if (!moved && probe.inside) {
            const float side = (++tippedBodies % 2 == 0) ? kNudge : -kNudge;
            b2Body_SetTransform(r->body, {probe.at.x + side, probe.at.y}, q);
        }
    }
    newBodies.clear();
}

void World::DestroyBody(BodyId id) {
    Impl& m = *impl_;
    BodyRecord* r = m.Find(id);
    if (!r) return;
    m.WakeContacts(r->body);  // what rested on it falls
    for (std::uint32_t s : r->shapes) {
        m.RemoveFromTriggers(s);
        ShapeRecord& shape = m.shapes[s];
        // Box2D destroys the pieces with the body; their owners stay known for the events.
        for (b2ShapeId piece : shape.pieces)
            if (B2_IS_NON_NULL(piece)) m.graveyard.push_back(m.owners[piece.index1 - 1]);
        shape.pieces.clear();
        m.FreeShapeSlot(s);
    }
    m.graveyardSorted = false;
    if (Impl::Stepped(*r)) --m.steppedBodies;
    b2DestroyBody(r->body);
    r->body = b2_nullBodyId;
    r->shapes.clear();
    r->userData = 0;
    m.Retire(r->generation);
    --m.liveBodies;
    m.freeBodies.push_back(id.index1 - 1);
}

bool World::IsValid(BodyId id) const {
    return impl_->Find(id) != nullptr;
}

BodyType World::GetType(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    if (!r) return BodyType::Static;
    switch (b2Body_GetType(r->body)) {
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
    if (!r || b2Body_GetType(r->body) == ToB2(type)) return;
    impl_->WakeContacts(r->body);  // Box2D ends its contacts without waking the others
    impl_->TouchTriggers(*r);
    b2Body_SetType(r->body, ToB2(type));
    const bool wasStepped = Impl::Stepped(*r);
    r->type = ToB2(type);
    impl_->steppedBodies += int{Impl::Stepped(*r)} - int{wasStepped};
    impl_->UpdateMass(r->body);
    if (type == BodyType::Dynamic) impl_->newBodies.push_back(id);
}

void World::SetTransform(BodyId id, glm::vec2 position, float angle) {
    Impl& m = *impl_;
    BodyRecord* r = m.Find(id);
    if (!r) return;
    const b2BodyId b = r->body;
    const b2Vec2 p = physics2d::ToB2(position);
    const b2Rot q = RotOf(angle);
    // Syncing an unmoved object every frame must not keep it awake.
    if (SameTransform(b2Body_GetTransform(b), p, q)) return;
    b2Body_SetTransform(b, p, q);
    m.TouchTriggers(*r);  // Box2D reports no move events for moves of the game
    if (b2Body_GetType(b) != b2_staticBody) {
        b2Body_SetAwake(b, true);
        return;
    }
    // A static body wakes nothing by itself: wake what it now overlaps.
    for (std::uint32_t s : r->shapes) m.WakeOverlapping(m.ShapeBounds(m.shapes[s]));
}

glm::vec2 World::GetPosition(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r ? ToGlm(b2Body_GetPosition(r->body)) : glm::vec2(0.0f);
}

float World::GetAngle(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r ? AngleOf(b2Body_GetRotation(r->body)) : 0.0f;
}

void World::SetLinearVelocity(BodyId id, glm::vec2 v) {
    if (BodyRecord* r = impl_->Find(id)) b2Body_SetLinearVelocity(r->body, physics2d::ToB2(v));
}

glm::vec2 World::GetLinearVelocity(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r ? ToGlm(b2Body_GetLinearVelocity(r->body)) : glm::vec2(0.0f);
}

void World::SetAngularVelocity(BodyId id, float omega) {
    if (BodyRecord* r = impl_->Find(id)) b2Body_SetAngularVelocity(r->body, omega);
}

float World::GetAngularVelocity(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r ? b2Body_GetAngularVelocity(r->body) : 0.0f;
}

void World::ApplyForce(BodyId id, glm::vec2 force) {
    // Box2D adds forces up until the end of the next step, then clears them.
    if (BodyRecord* r = impl_->Find(id))
        b2Body_ApplyForceToCenter(r->body, physics2d::ToB2(force), true);
}

void World::ApplyLinearImpulse(BodyId id, glm::vec2 impulse) {
    if (BodyRecord* r = impl_->Find(id))
        b2Body_ApplyLinearImpulseToCenter(r->body, physics2d::ToB2(impulse), true);
}

float World::GetMass(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r ? b2Body_GetMass(r->body) : 0.0f;
}

void World::SetGravityScale(BodyId id, float scale) {
    if (BodyRecord* r = impl_->Find(id)) {
        b2Body_SetGravityScale(r->body, scale);
        b2Body_SetAwake(r->body, true);
    }
}

float World::GetGravityScale(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r ? b2Body_GetGravityScale(r->body) : 0.0f;
}

void World::SetDamping(BodyId id, float linear, float angular) {
    if (BodyRecord* r = impl_->Find(id)) {
        b2Body_SetLinearDamping(r->body, linear);
        b2Body_SetAngularDamping(r->body, angular);
    }
}

void World::SetFixedRotation(BodyId id, bool fixed) {
    BodyRecord* r = impl_->Find(id);
    if (!r) return;
    b2MotionLocks locks = b2Body_GetMotionLocks(r->body);
    locks.angularZ = fixed;
    b2Body_SetMotionLocks(r->body, locks);
}

void World::SetBullet(BodyId id, bool bullet) {
    if (BodyRecord* r = impl_->Find(id)) b2Body_SetBullet(r->body, bullet);
}

void World::SetEnabled(BodyId id, bool enabled) {
    Impl& m = *impl_;
    BodyRecord* r = m.Find(id);
    if (!r || b2Body_IsEnabled(r->body) == enabled) return;
    const b2BodyId b = r->body;
    m.TouchTriggers(*r);
    const bool wasStepped = Impl::Stepped(*r);
    r->enabled = enabled;
    m.steppedBodies += int{Impl::Stepped(*r)} - int{wasStepped};
    if (!enabled) {
        m.WakeContacts(b);
        b2Body_Disable(b);  // ends its contacts now; exits come out after the next step
        return;
    }
    b2Body_Enable(b);
    if (b2Body_GetType(b) != b2_staticBody) {
        b2Body_SetAwake(b, true);
    } else {
        for (std::uint32_t s : r->shapes) m.WakeOverlapping(m.ShapeBounds(m.shapes[s]));
    }
}

bool World::IsEnabled(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r && b2Body_IsEnabled(r->body);
}

void World::SetAwake(BodyId id, bool awake) {
    if (BodyRecord* r = impl_->Find(id)) b2Body_SetAwake(r->body, awake);
}

bool World::IsAwake(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r && b2Body_IsAwake(r->body);
}

void World::SetUserData(BodyId id, std::uint64_t data) {
    if (BodyRecord* r = impl_->Find(id)) r->userData = data;
}

std::uint64_t World::GetUserData(BodyId id) const {
    const BodyRecord* r = impl_->Find(id);
    return r ? r->userData : 0;
}

}  // namespace engine::physics2d
