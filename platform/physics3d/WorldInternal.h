#pragma once
// What the physics3d sources share: the world, body and collider records behind the ids,
// the Bullet pieces each world owns, and id lookups. Not part of the public surface.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics3d/Physics3D.h"

namespace engine::physics3d::detail {

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
// Every object's user pointer is its WorldImpl; getUserIndex2() tells what its user index
// is: a body slot or a collider slot. Every collider shape carries its slot the same way.
inline constexpr int kBodyObject = 1;
inline constexpr int kStaticColliderObject = 2;

struct WorldImpl;

// Filters pairs by layer before any narrow-phase work, and keeps two static-or-kinematic
// objects apart (neither would move, so their contact is wasted work).
class LayerDispatcher : public btCollisionDispatcher {
  public:
    LayerDispatcher(btCollisionConfiguration* config, WorldImpl& world)
        : btCollisionDispatcher(config), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;

  private:
    WorldImpl& world_;
};

struct ColliderRecord {
    std::uint16_t generation = 0;
    bool alive = false;
    std::uint32_t body = kNoSlot;  // owning body slot; kNoSlot for a static collider
    // Body colliders bake their offset into the shape (body space), so a body with one
    // collider can hand Bullet that convex shape directly: Bullet sweeps only convex
    // shapes in continuous mode. Static colliders keep the offset in their object's pose.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> staticObject;  // static colliders only
    btTransform offset = btTransform::getIdentity();
    btTransform ownerPose = btTransform::getIdentity();  // static colliders only
    float volume = 0.0f;         // m^3, splits the body's mass between its colliders
    glm::vec3 ownInertia{0.0f};  // m^2 (inertia per kg) about the shape centre, own axes
    float innerRadius = 0.0f;    // m, largest sphere inside the shape (sweeps)
    int layer = 0;
    bool enabled = true;  // in its body's compound, or (static) in the world
    std::uint64_t userData = 0;
};

struct BodyRecord {
    std::uint16_t generation = 0;
    bool alive = false;
    // Holds every enabled collider; Bullet gets it only when the body has none or several.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<std::uint32_t> colliders;  // collider slots
    float mass = 1.0f;
    bool kinematic = false;
    bool enabled = true;
    bool allowSleep = true;
    CollisionMode mode = CollisionMode::Discrete;
    std::uint32_t layerBits = 0;  // union of the enabled colliders' layers
    std::uint64_t userData = 0;
};

struct TouchingPair {
    std::uint64_t a = 0;  // packed collider ids, a < b
    std::uint64_t b = 0;
    int manifold = 0;  // index into the dispatcher's manifolds of this step
    friend bool operator<(const TouchingPair& l, const TouchingPair& r) {
        return l.a != r.a ? l.a < r.a : l.b < r.b;
    }
};

struct WorldImpl {
    explicit WorldImpl(const WorldDef& def);
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    std::uint16_t index0 = 0;
    std::uint16_t generation = 0;
    WorldDef def;
    float accumulator = 0.0f;  // s of frame time not yet stepped

    btDefaultCollisionConfiguration config;
    LayerDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    // Colliders before bodies: bodies (and their compounds) go first, then the shapes.
    std::vector<ColliderRecord> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::vector<BodyRecord> bodies;
    std::vector<std::uint32_t> freeBodies;

    std::array<std::uint32_t, kLayerCount> layerMatrix{};  // row l: layers that meet l
    std::array<std::string, kLayerCount> layerNames;

    std::vector<ContactBeginEvent> events;
    std::vector<TouchingPair> touching;      // pairs touching after the last step, sorted
    std::vector<TouchingPair> touchingNext;  // scratch for the step being collected
};

// ---- Lookups ------------------------------------------------------------------------------

// Peek* give nullptr for a null or stale id; Find* also assert on it in debug builds.
WorldImpl* PeekWorld(WorldId id);
BodyRecord* PeekBody(BodyId id, WorldImpl** world = nullptr);
ColliderRecord* PeekCollider(ColliderId id, WorldImpl** world = nullptr);
WorldImpl* FindWorld(WorldId id);
BodyRecord* FindBody(BodyId id, WorldImpl** world = nullptr);
ColliderRecord* FindCollider(ColliderId id, WorldImpl** world = nullptr);

BodyId MakeBodyId(const WorldImpl& w, std::uint32_t slot);
ColliderId MakeColliderId(const WorldImpl& w, std::uint32_t slot);
/// Packs an id so pairs order the same way ids do (index first).
std::uint64_t Pack(ColliderId id);
ColliderId UnpackCollider(std::uint64_t packed);

// ---- Shared operations -----------------------------------------------------------------

/// True when any layer in bitsA may collide with any layer in bitsB.
bool LayersMeet(const WorldImpl& w, std::uint32_t bitsA, std::uint32_t bitsB);
/// Layers an object's enabled colliders are on.
std::uint32_t LayerBitsOf(const WorldImpl& w, const btCollisionObject* object);
/// The collider slot behind an object's contact or ray hit; childIndex picks the child of a
/// compound. kNoSlot when it is none of ours.
std::uint32_t ColliderSlotOf(const WorldImpl& w, const btCollisionObject* object, int childIndex);
/// Wakes the bodies touching the object.
void WakeTouching(WorldImpl& w, const btCollisionObject* object);
/// Wakes what touches the object and drops its cached contacts, so a change of shape,
/// layer or presence is seen by the next step (no stale contact points, no sleeper left floating).
void DropContacts(WorldImpl& w, btCollisionObject* object);
/// Drops every cached contact of the world (after a layer-matrix change).
void DropAllContacts(WorldImpl& w);
/// Refreshes what a body derives from its colliders: layers, inertia, sweep radius, bounds.
void RefreshBody(WorldImpl& w, BodyRecord& body);
/// Destroys a collider record; it must already be out of its body's compound and the world.
void FreeCollider(WorldImpl& w, std::uint32_t slot);
/// True while Bullet's world holds the object.
inline bool InWorld(const btCollisionObject* object) {
    return object->getBroadphaseHandle();
}
/// Finds the collider pairs that started touching in the step just taken; appends events.
void CollectBeginEvents(WorldImpl& w);
/// Installs the compound child filter Bullet calls for shapes inside compounds.
void InstallChildPairFilter();

}  // namespace engine::physics3d::detail
