#pragma once
// The engine's 2D world copied into a plain Box2D v3 world: every enabled body with its type,
// position, rotation, velocities, damping, gravity scale, rotation lock, bullet and awake
// flag, every shape with the same geometry and material (edge colliders as the adapter
// builds them: one two-sided segment per pair of points), sensors as Box2D sensors, without
// sensor events unless asked (then Box2D's own sensor pass runs), and the same world settings
// (physics2d::WorldDef defaults, which physics2d::Install uses) on the same number of worker
// threads. It follows the engine's world as the level plays: a body the engine switches off
// (a droplet joining a glass's still water, a pooled copy going back) is switched off here
// too, and switched on again, where the engine has it, when the engine's is. Stepping it is
// what bare Box2D costs for the bodies the engine stepped, without the engine around it.
#include <memory>
#include <unordered_map>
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

    /// Follows the engine's bodies since the last call, so that a mirror made before a level
    /// fills lives through the same pour (Box2D's state, the enlarged proxy bounds of fast
    /// bodies and the contacts they keep, depends on the history, not only on the positions)
    /// and steps what the engine steps:
    /// - a body that appeared (droplets the spouts and gates released) is copied one call
    ///   after it appears, once the engine has stepped it: the spout's push (a force over the
    ///   first step) is then in its velocity;
    /// - a body the engine switched off, or whose object went, is switched off at once;
    /// - one switched on again is switched on one call later (as a new one), with the
    ///   engine's position, rotation, velocities and awake flag then.
    void FollowEngine();
    /// One step of the fixed step, with the engine's substeps.
    void Step();
    /// Bodies switched on, static ones included.
    int BodyCount() const { return bodies_; }
    /// Dynamic and kinematic bodies switched on, awake or asleep: what a step steps.
    int SteppedCount() const { return stepped_; }
    int AwakeCount() const { return b2World_GetAwakeBodyCount(world_); }
    int ContactCount() const { return b2World_GetCounters(world_).contactCount; }
    b2WorldId world() const { return world_; }

  private:
    struct Mirrored {
        b2BodyId body;
        bool stepped = false;   // dynamic or kinematic
        bool waking = false;    // switched on in the engine at the last call
        unsigned followed = 0;  // the call that last found its object
    };
    void AddBody(engine::physics2d::Rigidbody2D& rb,
                 const std::vector<engine::physics2d::Collider2D*>& colliders);
    /// The engine's body switched on or off: the same for its copy.
    void Follow(Mirrored& m, engine::physics2d::Rigidbody2D& rb, bool on);
    void SwitchOff(Mirrored& m);

    engine::Engine& engine_;
    engine::physics2d::Physics2DSystem& physics_;
    std::unordered_map<int, Mirrored> mirrored_;  // by instance id of the Rigidbody2D
    std::unordered_set<int> seen_;                // appeared, to be copied at the next call
    unsigned calls_ = 0;
    engine::physics2d::WorldDef def_;
    int subSteps_ = 4;
    bool sensorEvents_ = false;
    b2WorldId world_ = b2_nullWorldId;
    int bodies_ = 0;
    int stepped_ = 0;
};

}  // namespace bench
