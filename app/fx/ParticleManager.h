#pragma once
// Puts effect copies into the scene at world points. Splats (one per droplet entering a
// gate) come from the object pool, preloaded with 50 copies on wake, and switch themselves
// off when done; when a flood has all of them playing, the oldest starts over at the new
// point (a splat more would be a new object mid-pour, one of thousands nobody sees apart); the
// other kinds are instantiated afresh on every SpawnParticle call, and a kind without a template
// spawns nothing. Reachable through `singleton` from its wake.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/fx/ParticleType.h"
#include "platform/core/Component.h"
#include "platform/core/Fwd.h"
#include "platform/core/Math.h"

/// How SpawnParticle reads a position given with a parent.
enum class Space : std::int32_t {
    World = 0,  ///< a world position
    Self = 1,   ///< a point in the parent's own frame (its position, rotation and scale)
};

class ParticleManager : public engine::Component {
  public:
    /// Splats preloaded into the pool on wake.
    static constexpr int kPreloadedSplats = 50;

    /// The instance, from its wake on (null once it is destroyed).
    static inline ParticleManager* singleton = nullptr;
    /// Authored: the splat template; its root rotation is given to copies spawned without
    /// a rotation of their own.
    engine::GameObject* splat = nullptr;
    /// Templates by kind, built on wake with the one entry splat -> `splat`.
    std::unordered_map<std::int32_t, engine::GameObject*> ParticleObjects;

    /// A pooled splat at world `pos` with the template's rotation.
    void SpawnSplat(const engine::Vec3& pos);

    // A fresh copy of the kind's template at world `pos` (nothing for a kind without one).
    // Rotations are world rotations, the template's root rotation when none is given; a
    // parented copy keeps its world pose; with DestroyTime it is destroyed that many
    // seconds of game time later.
    void SpawnParticle(ParticleType particle, const engine::Vec3& pos);
    /// `pos` is read in `parent`'s own frame when `space` is Self.
    void SpawnParticle(ParticleType particle, const engine::Vec3& pos, engine::Transform* parent,
                       Space space);
    void SpawnParticle(ParticleType particle, const engine::Vec3& pos, const engine::Quat& rot);
    void SpawnParticle(ParticleType particle, const engine::Vec3& pos, const engine::Quat& rot,
                       engine::Transform* parent);
    void SpawnParticle(ParticleType particle, const engine::Vec3& pos, float DestroyTime,
                       const engine::Quat& rot);
    void SpawnParticle(ParticleType particle, const engine::Vec3& pos, float DestroyTime,
                       const engine::Quat& rot, engine::Transform* parent);
    void SpawnParticle(ParticleType particle, const engine::Vec3& pos, float DestroyTime);
    void SpawnParticle(ParticleType particle, const engine::Vec3& pos, float DestroyTime,
                       engine::Transform* parent);

    void Wake() override;
    void Destroying() override;

  private:
    /// The splats handed out last, oldest at `oldestSplat_` (as many as were preloaded).
    std::vector<std::weak_ptr<engine::GameObject>> recentSplats_;
    std::size_t oldestSplat_ = 0;

    /// Wakes every splat waiting in the pool once, leaving it there switched off.
    void WakeWaitingSplats();
    /// The template of `particle`, or null.
    engine::GameObject* TemplateOf(ParticleType particle) const;
    /// Instantiates `templ` at a world pose, under `parent` when given; destroyed after
    /// `destroyTime` seconds when one is given.
    static void Place(engine::GameObject* templ, const engine::Vec3& pos, const engine::Quat& rot,
                      engine::Transform* parent, std::optional<float> destroyTime);
};
