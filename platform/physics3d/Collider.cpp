// Colliders: shapes, body and static colliders, run-time switches and layers.
#include <algorithm>
#include <array>
#include <cassert>
#include <numbers>

#include "platform/physics3d/Convert.h"
#include "platform/physics3d/WorldInternal.h"

namespace engine::physics3d {
namespace detail {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Bullet's usual collision margin; smaller shapes get a share of their size instead.
constexpr float kMargin = 0.04f;

bool IsIdentity(const btTransform& t) {
    return t.getOrigin().isZero() && t.getRotation() == btQuaternion::getIdentity();
}

bool IsValidDef(const ColliderDef& d) {
    // Layers are used as shift counts and matrix indices, so a value outside the range must never
    // reach a record.
    if (d.layer < 0 || d.layer >= kLayerCount) return false;
    switch (d.shape) {
        case ShapeType::Box:
            // Comparisons with NaN are false, so a NaN size is refused along with zero and
            // negative ones.
            return d.halfExtents.x > 0 && d.halfExtents.y > 0 && d.halfExtents.z > 0;
        case ShapeType::Sphere:
            return d.radius > 0;
        case ShapeType::Capsule:
            // Height may be zero or less than the diameter; CapsuleSpan then yields 0 and the
            // capsule becomes a sphere.
            return d.radius > 0 && d.height >= 0;
    }
    return false;
}

// Distance between a capsule's cap centres; the authored height is end to end.
float CapsuleSpan(const ColliderDef& d) {
    // Radius 0.5 and height 2 give a span of 1; radius 0.5 and height 0.6 would give -0.4 and are
    // clamped to 0.
    return std::max(d.height - 2.0f * d.radius, 0.0f);
}

std::unique_ptr<btCollisionShape> MakeSphereSet(const btVector3* centres, int count, float radius) {
    // Room for two radii, so count must not exceed 2.
    std::array<btScalar, 2> radii{radius, radius};
    auto shape = std::make_unique<btMultiSphereShape>(centres, radii.data(), count);
    // A multi-sphere's margin lies inside its radius, so it must stay smaller than that: radius
    // 0.05 gets 0.025, and from 0.08 upwards it is the full 0.04. The cached bounds include the
    // margin, hence the recalculation after it.
    shape->setMargin(std::min(kMargin, 0.5f * radius));
    shape->recalcLocalAabb();
    return shape;
}

// The shape in the frame `place` maps into: identity gives Bullet's own primitive; any
// other placement a convex stand-in with the placement built in (see ColliderRecord).
std::unique_ptr<btCollisionShape> MakeShape(const ColliderDef& d, const btTransform& place) {
    const bool placed = !IsIdentity(place);
    switch (d.shape) {
        case ShapeType::Sphere: {
            // Rotation does not alter a sphere, so only the origin decides; a turned but centred
            // sphere keeps the primitive.
            if (place.getOrigin().isZero()) return std::make_unique<btSphereShape>(d.radius);
            const btVector3 centre = place.getOrigin();
            return MakeSphereSet(&centre, 1, d.radius);
        }
        case ShapeType::Capsule: {
            const float half = 0.5f * CapsuleSpan(d);
            // Bullet's capsule height is the distance between the cap centres, not end to end, so
            // the span is passed.
            if (!placed) return std::make_unique<btCapsuleShape>(d.radius, 2.0f * half);
            // The placement is applied to the cap centres, and the hull of two equal spheres
            // around them is the same capsule, moved and turned.
            const std::array<btVector3, 2> ends{place * btVector3(0, half, 0),
                                                place * btVector3(0, -half, 0)};
            return MakeSphereSet(ends.data(), 2, d.radius);
        }
        case ShapeType::Box:
        default: {
            const btVector3 half = ToBt(d.halfExtents);
            if (!placed) return std::make_unique<btBoxShape>(half);
            // Bullet adds the margin around a hull, so pull the corners in by it.
            const float margin = std::min(kMargin, 0.2f * std::min({half.x(), half.y(), half.z()}));
            const btVector3 inner = half - btVector3(margin, margin, margin);
            auto hull = std::make_unique<btConvexHullShape>();
            for (int corner = 0; corner < 8; ++corner) {
                // Each bit of corner picks the sign on one axis: 5 is binary 101 and gives (+1,
                // -1, +1).
                const btVector3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1,
                                     (corner & 4) ? 1 : -1);
                // Passing false puts off the bounds update, which is done once below, when the
                // points and the margin are final.
                hull->addPoint(place * (inner * sign), false);
            }
            hull->setMargin(margin);
            hull->recalcLocalAabb();
            return hull;
        }
    }
}

// Volume, inertia per kg about the centre, and the radius of the largest inscribed sphere.
void MeasureShape(const ColliderDef& d, ColliderRecord& c) {
    switch (d.shape) {
        case ShapeType::Sphere: {
            const float r = d.radius;
            c.volume = 4.0f / 3.0f * kPi * r * r * r;
            c.ownInertia = glm::vec3(0.4f * r * r);
            c.innerRadius = r;
            break;
        }
        case ShapeType::Capsule: {
            const float r = d.radius;
            const float h = CapsuleSpan(d);
            const float cylinder = kPi * r * r * h;
            const float caps = 4.0f / 3.0f * kPi * r * r * r;
            c.volume = cylinder + caps;
            // Splits one kilogram between cylinder and caps by volume, assuming even density.
            const float fc = cylinder / c.volume;
            const float fs = caps / c.volume;
            // The cap terms move both half spheres out to the cylinder's ends. With h = 0 the
            // cylinder's share is 0 and the result is 0.4 * r * r, as for a sphere.
            const float across =
                fc * (r * r / 4 + h * h / 12) + fs * (0.4f * r * r + h * h / 4 + 3 * h * r / 8);
            const float along = fc * (r * r / 2) + fs * (0.4f * r * r);
            c.ownInertia = glm::vec3(across, along, across);
            c.innerRadius = r;
            break;
        }
        case ShapeType::Box: {
            const glm::vec3 h = d.halfExtents;
            c.volume = 8.0f * h.x * h.y * h.z;
            // A solid box has (a * a + b * b) / 12 for full edges a and b; with half extents the
            // divisor becomes 3.
            c.ownInertia =
                glm::vec3(h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y) /
                3.0f;
            c.innerRadius = std::min({h.x, h.y, h.z});
            break;
        }
    }
}

// Fills a reused or new slot but attaches nothing; the caller sets the body or the static object.
// shapePlace is separate from def.offset because body colliders build the offset into the shape,
// while static ones leave the shape at identity and carry the offset in their object's transform.
std::uint32_t NewCollider(WorldImpl& w, const ColliderDef& def, const btTransform& shapePlace) {
    std::uint32_t slot;
    if (!w.freeColliders.empty()) {
        slot = w.freeColliders.back();
        w.freeColliders.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(w.colliders.size());
        w.colliders.emplace_back();
    }
    ColliderRecord& c = w.colliders[slot];
    c.alive = true;
    c.offset = ToBt(def.offset, glm::normalize(def.offsetRotation));
    c.shape = MakeShape(def, shapePlace);
    // ColliderSlotOf and ChildPairAllowed find the collider through these two fields of the shape.
    c.shape->setUserPointer(&w);
    c.shape->setUserIndex(static_cast<int>(slot));
    MeasureShape(def, c);
    c.layer = def.layer;
    c.enabled = def.enabled;
    c.userData = def.userData;
    return slot;
}

btRigidBody* BodyObject(WorldImpl& w, const ColliderRecord& c) {
    return w.bodies[c.body].body.get();
}

// A body collider goes in or out of its body's compound; contacts are dropped first so
// nothing cached refers to the old shape.
void SetInCompound(WorldImpl& w, ColliderRecord& c, bool in) {
    BodyRecord& body = w.bodies[c.body];
    DropContacts(w, body.body.get());
    if (in) {
        // The child transform is identity because the offset is already part of the shape; passing
        // it here would apply it twice.
        body.compound->addChildShape(btTransform::getIdentity(), c.shape.get());
    } else {
        body.compound->removeChildShape(c.shape.get());
    }
    c.enabled = in;
}

void AddStatic(WorldImpl& w, ColliderRecord& c) {
    // Leaving the static group out of the mask stops static colliders from pairing with one
    // another in the broadphase.
    w.world.addCollisionObject(c.staticObject.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void RemoveStatic(WorldImpl& w, ColliderRecord& c) {
    // Comes before the removal, because DropContacts needs the broadphase handle and the manifolds
    // to wake resting bodies.
    DropContacts(w, c.staticObject.get());
    w.world.removeCollisionObject(c.staticObject.get());
}

}  // namespace

// The collider must already be out of the world or its body's compound. The object goes before the
// shape it points at. Clearing body matters for reuse: a static collider in this slot is
// recognised by kNoSlot.
void FreeCollider(WorldImpl& w, std::uint32_t slot) {
    ColliderRecord& c = w.colliders[slot];
    c.staticObject.reset();
    c.shape.reset();
    c.body = kNoSlot;
    c.alive = false;
    ++c.generation;
    w.freeColliders.push_back(slot);
}

}  // namespace detail

using namespace detail;

ColliderId CreateCollider(BodyId bodyId, const ColliderDef& def) {
    WorldImpl* w = nullptr;
    BodyRecord* body = FindBody(bodyId, &w);
    assert(IsValidDef(def));
    if (!body || !IsValidDef(def)) return {};
    const std::uint32_t bodySlot = bodyId.index1 - 1;
    const btTransform offset = ToBt(def.offset, glm::normalize(def.offsetRotation));
    const std::uint32_t slot = NewCollider(*w, def, offset);
    ColliderRecord& c = w->colliders[slot];
    c.body = bodySlot;
    w->bodies[bodySlot].colliders.push_back(slot);
    // A disabled collider is still listed with its body, so it is freed with it, but stays out of
    // the compound and the inertia.
    if (def.enabled) SetInCompound(*w, c, true);
    RefreshBody(*w, w->bodies[bodySlot]);
    return MakeColliderId(*w, slot);
}

ColliderId CreateStaticCollider(WorldId worldId, const ColliderDef& def, glm::vec3 position,
                                glm::quat rotation) {
    WorldImpl* w = FindWorld(worldId);
    assert(IsValidDef(def));
    if (!w || !IsValidDef(def)) return {};
    const std::uint32_t slot = NewCollider(*w, def, btTransform::getIdentity());
    ColliderRecord& c = w->colliders[slot];
    c.ownerPose = ToBt(position, glm::normalize(rotation));
    c.staticObject = std::make_unique<btCollisionObject>();
    c.staticObject->setCollisionShape(c.shape.get());
    // The offset applies in the owner's frame: an owner at (10, 0, 0) turned 90 degrees about z
    // with offset (0, 1, 0) puts the shape at (9, 0, 0).
    c.staticObject->setWorldTransform(c.ownerPose * c.offset);
    c.staticObject->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    c.staticObject->setUserPointer(w);
    c.staticObject->setUserIndex(static_cast<int>(slot));
    c.staticObject->setUserIndex2(kStaticColliderObject);
    if (def.enabled) AddStatic(*w, c);
    return MakeColliderId(*w, slot);
}

void DestroyCollider(ColliderId id) {
    WorldImpl* w = nullptr;
    ColliderRecord* c = FindCollider(id, &w);
    if (!c) return;
    const std::uint32_t slot = id.index1 - 1;
    if (c->body != kNoSlot) {
        BodyRecord& body = w->bodies[c->body];
        if (c->enabled) SetInCompound(*w, *c, false);
        std::erase(body.colliders, slot);
        // Must run before FreeCollider: a body with a single collider points straight at that
        // collider's shape, and this switches it to another one.
        RefreshBody(*w, body);
    } else if (c->enabled) {
        RemoveStatic(*w, *c);
    }
    FreeCollider(*w, slot);
}

bool IsValid(ColliderId id) {
    return PeekCollider(id) != nullptr;
}

void SetTransform(ColliderId id, glm::vec3 position, glm::quat rotation) {
    WorldImpl* w = nullptr;
    ColliderRecord* c = FindCollider(id, &w);
    // A body collider has no static object and is left as it is; its placement follows the body.
    if (!c || !c->staticObject) return;
    c->ownerPose = ToBt(position, glm::normalize(rotation));
    c->staticObject->setWorldTransform(c->ownerPose * c->offset);
    if (InWorld(c->staticObject.get())) {
        w->world.updateSingleAabb(c->staticObject.get());
        // Sleeping bodies do not notice that their support has moved, so those in contact with it
        // are woken.
        WakeTouching(*w, c->staticObject.get());
    }
}

BodyId GetBody(ColliderId id) {
    WorldImpl* w = nullptr;
    ColliderRecord* c = FindCollider(id, &w);
    if (!c || c->body == kNoSlot) return {};
    return MakeBodyId(*w, c->body);
}

bool IsEnabled(ColliderId id) {
    ColliderRecord* c = FindCollider(id);
    return c && c->enabled;
}

void SetEnabled(ColliderId id, bool enabled) {
    WorldImpl* w = nullptr;
    ColliderRecord* c = FindCollider(id, &w);
    if (!c || c->enabled == enabled) return;
    if (c->body != kNoSlot) {
        // Sets c->enabled itself, unlike the static path below.
        SetInCompound(*w, *c, enabled);
        RefreshBody(*w, w->bodies[c->body]);
        return;
    }
    c->enabled = enabled;
    if (enabled) {
        AddStatic(*w, *c);
    } else {
        RemoveStatic(*w, *c);
    }
}

int GetLayer(ColliderId id) {
    ColliderRecord* c = FindCollider(id);
    return c ? c->layer : 0;
}

void SetLayer(ColliderId id, int layer) {
    WorldImpl* w = nullptr;
    ColliderRecord* c = FindCollider(id, &w);
    assert(layer >= 0 && layer < kLayerCount);
    if (!c || layer < 0 || layer >= kLayerCount || c->layer == layer) return;
    // Contacts made under the old layer must not outlive it.
    if (c->body != kNoSlot) {
        DropContacts(*w, BodyObject(*w, *c));
        c->layer = layer;
        // Renews the body's layerBits. A static collider needs no such step, as LayerBitsOf reads
        // its layer directly.
        RefreshBody(*w, w->bodies[c->body]);
    } else {
        DropContacts(*w, c->staticObject.get());
        c->layer = layer;
    }
}

std::uint64_t GetUserData(ColliderId id) {
    ColliderRecord* c = FindCollider(id);
    return c ? c->userData : 0;
}

void SetUserData(ColliderId id, std::uint64_t data) {
    ColliderRecord* c = FindCollider(id);
    if (c) c->userData = data;
}

}  // namespace engine::physics3d
