#pragma once
// The engine's 2D world copied into a plain Box2D v3 world: every enabled body with its type,
// position, rotation, velocities, damping, gravity scale, rotation lock, bullet and awake
// flag, every shape with the same geometry and material (edge colliders as the adapter
// builds them: one two-sided segment per pair of points), sensors as Box2D sensors, without
// sensor events unless asked (then Box2D's own sensor pass runs), and the same world settings
// (physics2d::WorldDef defaults, which physics2d::Install uses) on the same number of worker
// threads. Stepping it is what bare Box2D costs for the level's bodies, without the engine around
// it.
#include <memory>
#include <unordered_set>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/Engine.h"
#include "platform/physics2d/Bodies2D.h"

namespace bench {

class BareMirror {
  public:
    /// Copies the bodies and shapes of `physics` as they are now, stepping on as many
    /// threads as the engine's world does. With `sensorEvents` every shape has Box2D's
    /// sensor events on, so that Box2D's own sensor pass runs over the same sensors.
    BareMirror(engine::Engine& engine, engine::physics2d::Physics2DSystem& physics,
               bool sensorEvents = false);
    ~BareMirror();
    BareMirror(const BareMirror&) = delete;
    BareMirror& operator=(const BareMirror&) = delete;

    /// Copies the bodies that appeared in the engine before the last call (droplets the
    /// spouts and gates released), so that a mirror made before a level fills lives through
    /// the same pour: Box2D's state (enlarged proxy bounds of fast bodies, the contacts they
    /// keep) depends on the history, not only on the positions. A body is copied one call
    /// after it appears, once the engine has stepped it: the spout's push (a force over the
    /// first step) is then in its velocity.
    void AddNewBodies();
    /// One step of the fixed step, with the engine's substeps.
    void Step();
    int BodyCount() const;
    int AwakeCount() const { return b2World_GetAwakeBodyCount(world_); }
    int ContactCount() const { return b2World_GetCounters(world_).contactCount; }
    b2WorldId world() const { return world_; }

  private:
    void AddBody(engine::physics2d::Rigidbody2D& rb,
                 const std::vector<engine::physics2d::Collider2D*>& colliders);

    engine::Engine& engine_;
    engine::physics2d::Physics2DSystem& physics_;
    std::unordered_set<int> mirrored_;  // instance ids of the Rigidbody2Ds copied
    std::unordered_set<int> seen_;      // appeared, to be copied at the next call
    engine::physics2d::WorldDef def_;
    int subSteps_ = 4;
    bool sensorEvents_ = false;
    b2WorldId world_ = b2_nullWorldId;
    int bodies_ = 0;
};

}  // namespace bench
