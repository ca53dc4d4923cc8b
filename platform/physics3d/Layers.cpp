// Layers: the name registry, the collision matrix and the filters that apply it.
#include <cassert>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "platform/physics3d/WorldInternal.h"

namespace engine::physics3d {
namespace detail {
namespace {

bool IsLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

const ColliderRecord* ColliderOfShape(const WorldImpl& w, const btCollisionShape* shape) {
    const int slot = shape->getUserIndex();
    // A negative index marks a shape that was never tied to a collider.
    if (slot < 0 || static_cast<std::size_t>(slot) >= w.colliders.size()) return nullptr;
    return &w.colliders[slot];
}

// Bullet asks this for every child pair inside compound shapes, where one object holds
// colliders on several layers; the dispatcher has only judged whole objects.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    // The callback gets no world argument, so the world comes from the shape. Shapes without one,
    // or from two different owners, are let through.
    const auto* w = static_cast<const WorldImpl*>(a->getUserPointer());
    if (!w || w != b->getUserPointer()) return true;
    const ColliderRecord* ca = ColliderOfShape(*w, a);
    const ColliderRecord* cb = ColliderOfShape(*w, b);
    if (!ca || !cb) return true;
    // One direction is enough, since SetLayerCollision writes both halves of the matrix.
    return (w->layerMatrix[ca->layer] >> cb->layer) & 1u;
}

}  // namespace

bool LayersMeet(const WorldImpl& w, std::uint32_t bitsA, std::uint32_t bitsB) {
    // A body without enabled colliders has no bits and meets nothing.
    if (bitsA == 0 || bitsB == 0) return false;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        // One meeting pair of layers suffices. If A holds layers 0 and 2 and B holds layer 3, bit
        // 3 in row 2 makes this true; the pairs that do not meet are sorted out by
        // ChildPairAllowed.
        if (((bitsA >> layer) & 1u) && (w.layerMatrix[layer] & bitsB)) return true;
    }
    return false;
}

std::uint32_t LayerBitsOf(const WorldImpl& w, const btCollisionObject* object) {
    // Objects from elsewhere count as being on all layers.
    if (object->getUserPointer() != &w) return kAllLayers;
    const int slot = object->getUserIndex();
    if (object->getUserIndex2() == kBodyObject) return w.bodies[slot].layerBits;
    if (object->getUserIndex2() == kStaticColliderObject) return 1u << w.colliders[slot].layer;
    return kAllLayers;
}

bool LayerDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    // An awake kinematic body would pass Bullet's own test against static objects; neither side
    // can be pushed, so such pairs make no contacts.
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    return LayersMeet(world_, LayerBitsOf(world_, a), LayerBitsOf(world_, b));
}

// Also consulted by the continuous sweep, which never asks needsCollision.
bool LayerDispatcher::needsResponse(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsResponse(a, b) &&
           LayersMeet(world_, LayerBitsOf(world_, a), LayerBitsOf(world_, b));
}

void InstallChildPairFilter() {
    // These are Bullet globals, shared by all worlds in the process.
    gCompoundChildShapePairCallback = ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = ChildPairAllowed;
}

}  // namespace detail

using namespace detail;

int LayerFromName(WorldId id, std::string_view name) {
    WorldImpl* w = FindWorld(id);
    if (!w || name.empty()) return -1;
    int firstFree = -1;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        // The whole table is searched before a free slot is used: with names A, empty, B, asking
        // for B returns 2, while a new name takes 1. A full table gives -1.
        if (w->layerNames[layer] == name) return layer;
        if (firstFree < 0 && w->layerNames[layer].empty()) firstFree = layer;
    }
    if (firstFree >= 0) w->layerNames[firstFree] = name;
    return firstFree;
}

std::string_view LayerName(WorldId id, int layer) {
    WorldImpl* w = FindWorld(id);
    if (!w || !IsLayer(layer)) return {};
    return w->layerNames[layer];
}

void SetLayerCollision(WorldId id, int layerA, int layerB, bool collide) {
    WorldImpl* w = FindWorld(id);
    assert(IsLayer(layerA) && IsLayer(layerB));
    if (!w || !IsLayer(layerA) || !IsLayer(layerB)) return;
    if (GetLayerCollision(id, layerA, layerB) == collide) return;
    if (collide) {
        // Both rows are written to keep the matrix symmetric: layers 1 and 3 set bit 3 in row 1
        // and bit 1 in row 3.
        w->layerMatrix[layerA] |= 1u << layerB;
        w->layerMatrix[layerB] |= 1u << layerA;
    } else {
        w->layerMatrix[layerA] &= ~(1u << layerB);
        w->layerMatrix[layerB] &= ~(1u << layerA);
    }
    // Existing contacts were made under the old rule, so they are dropped and judged anew in the
    // next step.
    DropAllContacts(*w);
}

bool GetLayerCollision(WorldId id, int layerA, int layerB) {
    WorldImpl* w = FindWorld(id);
    if (!w || !IsLayer(layerA) || !IsLayer(layerB)) return false;
    return (w->layerMatrix[layerA] >> layerB) & 1u;
}

}  // namespace engine::physics3d
