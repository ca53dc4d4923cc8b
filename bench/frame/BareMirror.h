#pragma once
// The engine's 2D world copied into a plain b2World: every enabled body with its type,
// position, angle, velocities, damping, gravity scale, rotation lock, bullet and awake flag,
// every shape with the same geometry and material (edge colliders as the adapter builds
// them: two opposed chains over the current points and two end caps), and the same world
// settings (physics2d::WorldDef defaults, which Physics2DSystem::Install uses). Stepping it
// is what bare Box2D costs for the level's bodies, without the engine around it.
#include <memory>
#include <unordered_set>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/Engine.h"
#include "platform/physics2d/Bodies2D.h"

namespace bench {

class BareMirror {
  public:
    /// Copies the bodies and shapes of `physics` as they are now.
    BareMirror(engine::Engine& engine, engine::physics2d::Physics2DSystem& physics);
    /// Copies the bodies that appeared in the engine since the last call (droplets the
    /// spouts and gates released), so that a mirror made before a level fills lives through
    /// the same pour: Box2D's state (enlarged proxy bounds of fast bodies, the contacts they
    /// keep) depends on the history, not only on the positions.
    void AddNewBodies();
    /// One step of the fixed step, with the engine's iterations.
    void Step();
    int BodyCount() const { return world_->GetBodyCount(); }
    int AwakeCount() const;
    b2World& world() { return *world_; }
    void SetIterations(int v, int p) {
        def_.velocityIterations = v;
        def_.positionIterations = p;
    }

  private:
    void AddBody(engine::physics2d::Rigidbody2D& rb,
                 const std::vector<engine::physics2d::Collider2D*>& colliders);

    engine::Engine& engine_;
    engine::physics2d::Physics2DSystem& physics_;
    std::unordered_set<int> mirrored_;  // instance ids of the Rigidbody2Ds copied
    engine::physics2d::WorldDef def_;
    std::unique_ptr<b2World> world_;
};

}  // namespace bench
