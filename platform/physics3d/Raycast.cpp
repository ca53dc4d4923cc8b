// Ray queries: the nearest enabled collider on an allowed layer.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <glm/gtx/norm.hpp>

#include "platform/physics3d/Convert.h"
#include "platform/physics3d/WorldInternal.h"

namespace engine::physics3d {
namespace detail {
namespace {

// Bullet filters whole objects; a body's colliders may sit on different layers, so each
// candidate collider is judged again when Bullet reports it.
class LayerRayCallback final : public btCollisionWorld::RayResultCallback {
  public:
    LayerRayCallback(const WorldImpl& w, std::uint32_t mask) : w_(w), mask_(mask) {
        // The default (sub-simplex) cast is off by millimetres on curved shapes; GJK is exact.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return (LayerBitsOf(w_, object) & mask_) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound, Bullet passes the child index as the "triangle" index.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const std::uint32_t s = ColliderSlotOf(w_, r.m_collisionObject, child);
        if (s == kNoSlot || !((mask_ >> w_.colliders[s].layer) & 1u)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        slot = s;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    std::uint32_t slot = kNoSlot;
    btVector3 normal{0.0f, 0.0f, 0.0f};

  private:
    const WorldImpl& w_;
    std::uint32_t mask_;
};

}  // namespace
}  // namespace detail

using namespace detail;

std::optional<RayHit> Raycast(WorldId id, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                              std::uint32_t layerMask) {
    WorldImpl* w = FindWorld(id);
    if (!w || !(maxDistance > 0.0f) || glm::length2(direction) <= 0.0f || layerMask == 0) {
        return std::nullopt;
    }
    const glm::vec3 unit = glm::normalize(direction);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * maxDistance);
    LayerRayCallback callback(*w, layerMask);
    w->world.rayTest(from, to, callback);
    if (callback.slot == kNoSlot) return std::nullopt;

    RayHit hit;
    hit.collider = MakeColliderId(*w, callback.slot);
    hit.distance = callback.m_closestHitFraction * maxDistance;
    hit.point = origin + unit * hit.distance;
    glm::vec3 normal = ToGlm(callback.normal);
    if (glm::length2(normal) > 0.0f) normal = glm::normalize(normal);
    hit.normal = glm::dot(normal, unit) > 0.0f ? -normal : normal;
    return hit;
}

}  // namespace engine::physics3d
