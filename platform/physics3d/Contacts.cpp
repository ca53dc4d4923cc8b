// Contact bookkeeping: waking and dropping cached contacts, collision-begin events.
#include <algorithm>

#include "platform/physics3d/Convert.h"
#include "platform/physics3d/WorldInternal.h"

namespace engine::physics3d::detail {

std::uint32_t ColliderSlotOf(const WorldImpl& w, const btCollisionObject* object, int childIndex) {
    // Objects of another owner carry a different user pointer, and their indices would mean
    // nothing here.
    if (object->getUserPointer() != &w) return kNoSlot;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // For a compound, the contact's index names the child. A body with one enabled collider
        // uses that shape directly, so childIndex is ignored for it.
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return kNoSlot;
        shape = compound->getChildShape(childIndex);
    }
    const int slot = shape->getUserIndex();
    if (slot < 0 || static_cast<std::size_t>(slot) >= w.colliders.size()) return kNoSlot;
    return w.colliders[slot].alive ? static_cast<std::uint32_t>(slot) : kNoSlot;
}

void WakeTouching(WorldImpl& w, const btCollisionObject* object) {
    const int count = w.dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        // A manifold may exist for mere overlap of bounds; without contact points nothing is
        // touching.
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* other = m->getBody0() == object   ? m->getBody1()
                                         : m->getBody1() == object ? m->getBody0()
                                                                   : nullptr;
        // Without the force argument, activate leaves static and kinematic objects alone. The
        // object passed in is not woken either.
        if (other) const_cast<btCollisionObject*>(other)->activate();
    }
}

void DropContacts(WorldImpl& w, btCollisionObject* object) {
    if (!object->getBroadphaseHandle()) return;  // not in the world
    // Waking reads the manifolds that the next call destroys, so the order matters. Cleaning keeps
    // the overlapping pair itself, and the next collision pass builds its contacts afresh.
    WakeTouching(w, object);
    w.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(),
                                                                &w.dispatcher);
}

void DropAllContacts(WorldImpl& w) {
    btOverlappingPairCache* cache = w.broadphase.getOverlappingPairCache();
    btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
    for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) {
        // This empties a pair without taking it out of the cache, so the count holds during the
        // loop.
        cache->cleanOverlappingPair(pairs[i], &w.dispatcher);
    }
    for (BodyRecord& rec : w.bodies) {
        // Sleeping bodies may have lost the contact that held them up and need to be simulated
        // again.
        if (rec.alive && rec.enabled) rec.body->activate();
    }
}

void CollectBeginEvents(WorldImpl& w) {
    // Pairs touching now, sorted, against those of the step before: new ones began.
    // Both lists keep their capacity, so a running level allocates nothing here.
    std::vector<TouchingPair>& now = w.touchingNext;
    now.clear();
    const int count = w.dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btManifoldPoint& p = m->getContactPoint(0);
        const std::uint32_t slot0 = ColliderSlotOf(w, m->getBody0(), p.m_index0);
        const std::uint32_t slot1 = ColliderSlotOf(w, m->getBody1(), p.m_index1);
        if (slot0 == kNoSlot || slot1 == kNoSlot) continue;
        const std::uint64_t id0 = Pack(MakeColliderId(w, slot0));
        const std::uint64_t id1 = Pack(MakeColliderId(w, slot1));
        // Ordering the ids makes the pair independent of Bullet's body order: ids 7 and 3 become
        // (3, 7) either way.
        now.push_back({std::min(id0, id1), std::max(id0, id1), i});
    }
    std::sort(now.begin(), now.end());
    // Two colliders sharing several manifolds still give one event. Sorting first puts the
    // duplicates side by side, and binary_search relies on the same order.
    now.erase(std::unique(now.begin(), now.end(),
                          [](const TouchingPair& l, const TouchingPair& r) {
                              return l.a == r.a && l.b == r.b;
                          }),
              now.end());

    for (const TouchingPair& pair : now) {
        if (std::binary_search(w.touching.begin(), w.touching.end(), pair)) continue;
        // The stored index still holds, because no collision pass runs between the two loops.
        const btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(pair.manifold);
        const btManifoldPoint& p = m->getContactPoint(0);
        // Bullet's normal points from body1 towards body0; ours from B towards A.
        const bool body0IsA =
            Pack(MakeColliderId(w, ColliderSlotOf(w, m->getBody0(), p.m_index0))) == pair.a;
        const glm::vec3 normal = ToGlm(p.m_normalWorldOnB);
        w.events.push_back({UnpackCollider(pair.a), UnpackCollider(pair.b),
                            ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                            body0IsA ? normal : -normal});
    }
    // The current list becomes the next call's baseline. A pair that parts is missing from it, so
    // touching again counts as a new beginning.
    std::swap(w.touching, w.touchingNext);
}

}  // namespace engine::physics3d::detail
