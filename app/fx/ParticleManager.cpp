/*
 * Spawns effect copies by two routes. SpawnSplat draws on the object pool and records each copy in
 * a ring of weak references, so the oldest can be recycled when the pool runs dry. The
 * SpawnParticle overloads look up a template by kind, fill in whichever of rotation, parent and
 * lifetime the caller left out, and end in Place, which instantiates a new copy. Wake has to run
 * first, since it fills the template map, the pool and the ring.
 */
#include "app/fx/ParticleManager.h"

#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/Shorthands.h"
#include "platform/pool/ObjectPool.h"

namespace {
engine::Quat RootRotation(const engine::GameObject* templ) {
    return templ->transform().Rotation();
}
}  // namespace

void ParticleManager::Wake() {
    ParticleObjects.clear();
    ParticleObjects[static_cast<std::int32_t>(ParticleType::splat)] = splat;
    singleton = this;
    engine::pool::Preload(splat, kPreloadedSplats);
    WakeWaitingSplats();
    // The ring starts as 50 empty references, which lock to null, so nothing is recycled through a
    // slot until SpawnSplat has filled it. The copies woken just above went straight through the
    // pool and are not in it.
    recentSplats_.assign(static_cast<std::size_t>(kPreloadedSplats), {});
    oldestSplat_ = 0;
}

void ParticleManager::WakeWaitingSplats() {
    // An effect makes its particle store when it first wakes, and a pooled copy first wakes
    // when it is first handed out: mid-pour, inside a gate's callback. Each waiting splat is
    // switched on once here and off again (it stays in the pool, cleared), so that a gate
    // handing it out later makes nothing.
    if (!splat) return;
    std::vector<engine::GameObject*> woken;
    woken.reserve(static_cast<std::size_t>(engine::pool::FreeCount(splat)));
    // All copies are taken out before any is switched off. Switching one off returns it to the
    // pool, so doing that inside this loop would keep the free count above zero and the loop would
    // not end.
    while (engine::pool::FreeCount(splat) > 0)
        woken.push_back(
            engine::pool::Spawn(splat, splat->transform().Position(), RootRotation(splat)));
    for (engine::GameObject* copy : woken) copy->SetActive(false);
}

void ParticleManager::Destroying() {
    // A manager that woke later may have taken over the pointer, and that one must stay reachable.
    if (singleton == this) singleton = nullptr;
}

void ParticleManager::SpawnSplat(const engine::Vec3& pos) {
    // The splat switches itself off when it has faded, which hands it back to the pool. With
    // none faded yet, the oldest one handed out goes back early and plays again here.
    if (!recentSplats_.empty() && engine::pool::FreeCount(splat) == 0) {
        // The lock is null for an empty slot or a freed copy; a copy that is already inactive has
        // nothing to hand back.
        const auto oldest = recentSplats_[oldestSplat_].lock();
        if (oldest && !oldest->IsDestroyed() && oldest->activeSelf()) oldest->SetActive(false);
    }
    engine::GameObject* copy = engine::pool::Spawn(splat, pos, RootRotation(splat));
    if (recentSplats_.empty()) return;
    // The new copy overwrites the oldest entry and the index moves on to the next oldest. With 50
    // slots, the 50th splat goes into slot 49 and the index wraps to 0, where the first one sits.
    recentSplats_[oldestSplat_] = copy->weak_from_this();
    oldestSplat_ = (oldestSplat_ + 1) % recentSplats_.size();
}

engine::GameObject* ParticleManager::TemplateOf(ParticleType particle) const {
    // A lookup with find adds no null entry for an unknown kind. Wake enters only splat, so
    // Fracture2 gives null unless an entry is added elsewhere.
    const auto it = ParticleObjects.find(static_cast<std::int32_t>(particle));
    return it == ParticleObjects.end() ? nullptr : it->second;
}

void ParticleManager::Place(engine::GameObject* templ, const engine::Vec3& pos,
                            const engine::Quat& rot, engine::Transform* parent,
                            std::optional<float> destroyTime) {
    engine::GameObject* copy = engine::Instantiate(templ, pos, rot, parent);
    // A time of 0 still counts as given; only an absent one leaves the copy without a timed end.
    if (destroyTime) engine::Destroy(copy, *destroyTime);
}

void ParticleManager::SpawnParticle(ParticleType particle, const engine::Vec3& pos) {
    if (engine::GameObject* t = TemplateOf(particle))
        Place(t, pos, RootRotation(t), nullptr, std::nullopt);
}

void ParticleManager::SpawnParticle(ParticleType particle, const engine::Vec3& pos,
                                    engine::Transform* parent, Space space) {
    engine::GameObject* t = TemplateOf(particle);
    if (!t) return;
    // Self needs a non-null parent. With an unrotated parent at (2, 0, 0) and scale 2, the point
    // (1, 0, 0) becomes world (4, 0, 0).
    const engine::Vec3 world = space == Space::Self ? parent->TransformPoint(pos) : pos;
    Place(t, world, RootRotation(t), parent, std::nullopt);
}

void ParticleManager::SpawnParticle(ParticleType particle, const engine::Vec3& pos,
                                    const engine::Quat& rot) {
    if (engine::GameObject* t = TemplateOf(particle)) Place(t, pos, rot, nullptr, std::nullopt);
}

void ParticleManager::SpawnParticle(ParticleType particle, const engine::Vec3& pos,
                                    const engine::Quat& rot, engine::Transform* parent) {
    if (engine::GameObject* t = TemplateOf(particle)) Place(t, pos, rot, parent, std::nullopt);
}

void ParticleManager::SpawnParticle(ParticleType particle, const engine::Vec3& pos,
                                    float DestroyTime, const engine::Quat& rot) {
    if (engine::GameObject* t = TemplateOf(particle)) Place(t, pos, rot, nullptr, DestroyTime);
}

void ParticleManager::SpawnParticle(ParticleType particle, const engine::Vec3& pos,
                                    float DestroyTime, const engine::Quat& rot,
                                    engine::Transform* parent) {
    if (engine::GameObject* t = TemplateOf(particle)) Place(t, pos, rot, parent, DestroyTime);
}

void ParticleManager::SpawnParticle(ParticleType particle, const engine::Vec3& pos,
                                    float DestroyTime) {
    if (engine::GameObject* t = TemplateOf(particle))
        Place(t, pos, RootRotation(t), nullptr, DestroyTime);
}

void ParticleManager::SpawnParticle(ParticleType particle, const engine::Vec3& pos,
                                    float DestroyTime, engine::Transform* parent) {
    if (engine::GameObject* t = TemplateOf(particle))
        Place(t, pos, RootRotation(t), parent, DestroyTime);
}
