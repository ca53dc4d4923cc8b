// Rigid bodies: creation, motion state, kinematic switching and what follows from colliders.
#include <algorithm>
#include <cassert>

#include <glm/gtx/norm.hpp>

#include "platform/physics3d/Convert.h"
#include "platform/physics3d/WorldInternal.h"

namespace engine::physics3d {
namespace detail {
namespace {

btVector3 Zero() {
    return btVector3(0.0f, 0.0f, 0.0f);
}

// All bodies share one broadphase filter; layers are judged later in LayerDispatcher, so a layer
// change needs no re-insertion.
void AddToWorld(WorldImpl& w, BodyRecord& rec) {
    w.world.addRigidBody(rec.body.get(), btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
}

void RemoveFromWorld(WorldImpl& w, BodyRecord& rec) {
    // Neighbours are found through contact manifolds, which vanish when the body is removed, so
    // waking comes first. Otherwise a sleeping body that rested on this one would stay hanging in
    // the air.
    WakeTouching(w, rec.body.get());
    w.world.removeRigidBody(rec.body.get());
}

// Inertia of the attached colliders about the body origin, the body's mass shared by
// volume. Bullet keeps a diagonal tensor, so off-diagonal terms are dropped.
btVector3 ColliderInertia(const WorldImpl& w, const BodyRecord& rec) {
    float volume = 0.0f;
    for (std::uint32_t slot : rec.colliders) {
        if (w.colliders[slot].enabled) volume += w.colliders[slot].volume;
    }
    // With no enabled collider there is no volume to divide by. Bullet treats a zero inertia
    // component as infinite, so the body can still move but torques do not spin it.
    if (volume <= 0.0f) return Zero();
    glm::mat3 tensor(0.0f);
    for (std::uint32_t slot : rec.colliders) {
        const ColliderRecord& c = w.colliders[slot];
        if (!c.enabled) continue;
        // With mass 6 and enabled volumes 1 and 2, the two colliders get 2 and 4.
        const float mass = rec.mass * c.volume / volume;
        const glm::vec3 d = ToGlm(c.offset.getOrigin());
        const glm::mat3 r = glm::mat3_cast(ToGlm(c.offset.getRotation()));
        const glm::mat3 own(glm::vec3(c.ownInertia.x, 0, 0), glm::vec3(0, c.ownInertia.y, 0),
                            glm::vec3(0, 0, c.ownInertia.z));
        // ownInertia is per kilogram about the shape's own axes; this product turns it into the
        // body's axes.
        tensor += mass * (r * own * glm::transpose(r));
        // Parallel axis theorem: a share of mass 2 centred at d = (1, 0, 0) adds (0, 2, 2) to the
        // diagonal.
        tensor += mass * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
    return btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
}

void UpdateMassProps(WorldImpl& w, BodyRecord& rec) {
    // For dynamic bodies only, since it would give a kinematic one its mass back. The world-space
    // tensor derives from the local inertia set here, hence the update straight after.
    rec.body->setMassProps(rec.mass, ColliderInertia(w, rec));
    rec.body->updateInertiaTensor();
}

// Bullet's kinematic bodies carry zero mass, so contacts treat them as immovable.
void ApplyMotionType(WorldImpl& w, BodyRecord& rec) {
    btRigidBody& b = *rec.body;
    if (rec.kinematic) {
        // Only Bullet's mass becomes zero; rec.mass keeps the assigned value for the switch back
        // to dynamic.
        b.setMassProps(0.0f, Zero());
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setLinearVelocity(Zero());
        b.setAngularVelocity(Zero());
        // Plain setActivationState does not leave DISABLE_DEACTIVATION, so both branches force the
        // state. A kinematic body has to stay awake for the step to derive its velocity.
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        UpdateMassProps(w, rec);
        b.forceActivationState(rec.allowSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        // Restarts the sleep timer, so stillness from before the switch does not count towards
        // falling asleep.
        b.setDeactivationTime(0.0f);
    }
}

void UpdateSweep(const WorldImpl& w, BodyRecord& rec) {
    // The sweep sphere sits at the body origin; keep it inside the smallest collider.
    float radius = 0.0f;
    float threshold = 0.0f;
    bool any = false;
    for (std::uint32_t slot : rec.colliders) {
        const ColliderRecord& c = w.colliders[slot];
        if (!c.enabled) continue;
        // An inner radius of 0.5 with its centre 0.2 from the origin leaves 0.3. At a distance of
        // 0.8 the origin lies outside that inner sphere, and the result is clamped to 0.
        const float inside = std::max(c.innerRadius - c.offset.getOrigin().length(), 0.0f);
        radius = any ? std::min(radius, inside) : inside;
        threshold = any ? std::min(threshold, c.innerRadius) : c.innerRadius;
        any = true;
    }
    const bool sweep = rec.mode == CollisionMode::Continuous && any;
    // A threshold of zero turns Bullet's sweep off. Otherwise a sweep is considered only when a
    // step moves the body farther than the smallest inscribed radius.
    rec.body->setCcdMotionThreshold(sweep ? threshold : 0.0f);
    rec.body->setCcdSweptSphereRadius(sweep ? radius : 0.0f);
}

}  // namespace

// Rederives what a body takes from its enabled colliders: layer bits, shape, mass properties,
// sweep and bounds. It has to follow a change to the collider list, an enabled switch or a layer.
// Callers drop affected contacts first, because the shape may change here between a lone convex
// and the compound.
void RefreshBody(WorldImpl& w, BodyRecord& rec) {
    rec.layerBits = 0;
    int attached = 0;
    std::uint32_t single = kNoSlot;
    for (std::uint32_t slot : rec.colliders) {
        const ColliderRecord& c = w.colliders[slot];
        if (!c.enabled) continue;
        rec.layerBits |= 1u << c.layer;
        single = slot;
        ++attached;
    }
    // One collider: hand Bullet its convex shape, which it can sweep; else the compound.
    btCollisionShape* shape = attached == 1 ? w.colliders[single].shape.get() : rec.compound.get();
    if (rec.body->getCollisionShape() != shape) rec.body->setCollisionShape(shape);
    if (!rec.kinematic) UpdateMassProps(w, rec);
    UpdateSweep(w, rec);
    if (InWorld(rec.body.get())) {
        // The bounds are computed from the shape, so this must come after setCollisionShape.
        w.world.updateSingleAabb(rec.body.get());
        rec.body->activate(true);
    }
}

}  // namespace detail

using namespace detail;

BodyId CreateBody(WorldId id, const BodyDef& def) {
    WorldImpl* w = FindWorld(id);
    assert(def.mass > 0.0f);
    if (!w) return {};
    std::uint32_t slot;
    if (!w->freeBodies.empty()) {
        slot = w->freeBodies.back();
        w->freeBodies.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(w->bodies.size());
        w->bodies.emplace_back();
    }
    BodyRecord& rec = w->bodies[slot];
    rec.alive = true;
    rec.mass = def.mass > 0.0f ? def.mass : 1.0f;
    rec.kinematic = def.kinematic;
    rec.enabled = def.enabled;
    rec.allowSleep = def.allowSleep;
    rec.mode = def.collisionMode;
    rec.userData = def.userData;
    rec.colliders.clear();
    rec.compound = std::make_unique<btCompoundShape>();
    // Starts with zero mass until ApplyMotionType sets the real one. There is no motion state, so
    // the start pose goes in through m_startWorldTransform.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, rec.compound.get(), Zero());
    info.m_linearDamping = def.linearDamping;
    info.m_angularDamping = def.angularDamping;
    info.m_startWorldTransform = ToBt(def.position, glm::normalize(def.rotation));
    rec.body = std::make_unique<btRigidBody>(info);
    // World pointer, slot and kind lead from a Bullet object back to its record; LayerBitsOf
    // depends on all three.
    rec.body->setUserPointer(w);
    rec.body->setUserIndex(static_cast<int>(slot));
    rec.body->setUserIndex2(kBodyObject);
    ApplyMotionType(*w, rec);
    if (!rec.kinematic) {
        rec.body->setLinearVelocity(ToBt(def.linearVelocity));
        rec.body->setAngularVelocity(ToBt(def.angularVelocity));
    }
    // Done before insertion, so the body enters the world with its layer bits and sweep settings
    // ready.
    RefreshBody(*w, rec);
    if (rec.enabled) AddToWorld(*w, rec);
    return MakeBodyId(*w, slot);
}

void DestroyBody(BodyId id) {
    WorldImpl* w = nullptr;
    BodyRecord* rec = FindBody(id, &w);
    if (!rec) return;
    // Teardown goes from user to used: out of the world, then the body, then the compound and the
    // collider shapes it may point at. FreeCollider does not touch rec->colliders, so the loop can
    // run over that list.
    if (rec->enabled) RemoveFromWorld(*w, *rec);
    rec->body.reset();
    rec->compound.reset();
    for (std::uint32_t slot : rec->colliders) FreeCollider(*w, slot);
    rec->colliders.clear();
    rec->alive = false;
    ++rec->generation;
    // index1 is the slot plus one.
    w->freeBodies.push_back(id.index1 - 1);
}

bool IsValid(BodyId id) {
    return PeekBody(id) != nullptr;
}

glm::vec3 GetPosition(BodyId id) {
    BodyRecord* rec = FindBody(id);
    return rec ? ToGlm(rec->body->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::quat GetRotation(BodyId id) {
    BodyRecord* rec = FindBody(id);
    return rec ? ToGlm(rec->body->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

void SetTransform(BodyId id, glm::vec3 position, glm::quat rotation) {
    WorldImpl* w = nullptr;
    BodyRecord* rec = FindBody(id, &w);
    if (!rec) return;
    const btTransform pose = ToBt(position, glm::normalize(rotation));
    if (rec->kinematic) {
        // Leave the pose of the last step alone: the step derives the velocity from it.
        rec->body->setWorldTransform(pose);
    } else {
        // Unlike setWorldTransform, this also moves the interpolation pose and refreshes the world
        // inertia. The body's velocities are kept.
        rec->body->setCenterOfMassTransform(pose);
        rec->body->activate(true);
    }
    if (InWorld(rec->body.get())) w->world.updateSingleAabb(rec->body.get());
}

glm::vec3 GetLinearVelocity(BodyId id) {
    BodyRecord* rec = FindBody(id);
    return rec ? ToGlm(rec->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void SetLinearVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord* rec = FindBody(id);
    if (!rec) return;
    rec->body->setLinearVelocity(ToBt(velocity));
    // A sleeping body is not integrated, so a non-zero velocity has to wake it. Setting zero lets
    // it sleep on.
    if (glm::length2(velocity) > 0.0f) rec->body->activate(true);
}

glm::vec3 GetAngularVelocity(BodyId id) {
    BodyRecord* rec = FindBody(id);
    return rec ? ToGlm(rec->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void SetAngularVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord* rec = FindBody(id);
    if (!rec) return;
    rec->body->setAngularVelocity(ToBt(velocity));
    if (glm::length2(velocity) > 0.0f) rec->body->activate(true);
}

float GetMass(BodyId id) {
    BodyRecord* rec = FindBody(id);
    return rec ? rec->mass : 0.0f;
}

void SetMass(BodyId id, float mass) {
    WorldImpl* w = nullptr;
    BodyRecord* rec = FindBody(id, &w);
    assert(mass > 0.0f);
    // The negated comparison also rejects NaN, which mass <= 0.0f would let through.
    if (!rec || !(mass > 0.0f)) return;
    rec->mass = mass;
    // A kinematic body just stores the value; SetKinematic applies it on the way back.
    if (!rec->kinematic) UpdateMassProps(*w, *rec);
}

void SetDamping(BodyId id, float linear, float angular) {
    BodyRecord* rec = FindBody(id);
    if (rec) rec->body->setDamping(linear, angular);
}

bool IsKinematic(BodyId id) {
    BodyRecord* rec = FindBody(id);
    return rec && rec->kinematic;
}

void SetKinematic(BodyId id, bool kinematic) {
    WorldImpl* w = nullptr;
    BodyRecord* rec = FindBody(id, &w);
    if (!rec || rec->kinematic == kinematic) return;
    // Bullet sorts bodies into static and moving lists when they enter the world, so a
    // body changing kind goes out and back in (which also renews its gravity).
    if (rec->enabled) RemoveFromWorld(*w, *rec);
    // Set between removal and insertion: ApplyMotionType reads it, and AddToWorld sorts the body
    // by the flags that result.
    rec->kinematic = kinematic;
    ApplyMotionType(*w, *rec);
    if (rec->enabled) {
        AddToWorld(*w, *rec);
        rec->body->activate(true);
    }
}

CollisionMode GetCollisionMode(BodyId id) {
    BodyRecord* rec = FindBody(id);
    return rec ? rec->mode : CollisionMode::Discrete;
}

void SetCollisionMode(BodyId id, CollisionMode mode) {
    WorldImpl* w = nullptr;
    BodyRecord* rec = FindBody(id, &w);
    if (!rec) return;
    rec->mode = mode;
    UpdateSweep(*w, *rec);
}

bool IsEnabled(BodyId id) {
    BodyRecord* rec = FindBody(id);
    return rec && rec->enabled;
}

void SetEnabled(BodyId id, bool enabled) {
    WorldImpl* w = nullptr;
    BodyRecord* rec = FindBody(id, &w);
    // The early return keeps a body from being added twice or removed while absent.
    if (!rec || rec->enabled == enabled) return;
    rec->enabled = enabled;
    if (enabled) {
        AddToWorld(*w, *rec);
        rec->body->activate(true);
    } else {
        RemoveFromWorld(*w, *rec);
    }
}

bool IsSleeping(BodyId id) {
    BodyRecord* rec = FindBody(id);
    return rec && rec->body->getActivationState() == ISLAND_SLEEPING;
}

std::uint64_t GetUserData(BodyId id) {
    BodyRecord* rec = FindBody(id);
    return rec ? rec->userData : 0;
}

void SetUserData(BodyId id, std::uint64_t data) {
    BodyRecord* rec = FindBody(id);
    if (rec) rec->userData = data;
}

}  // namespace engine::physics3d
