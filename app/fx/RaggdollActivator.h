#pragma once
// Hands an animated character over to physics. While alive the limbs are kinematic bodies
// that follow the animation, their colliders are off and a capsule on the root stands for
// the whole body. EnableRagdoll lets the limbs fall from rest, turns their colliders on and
// the capsule off, switches the animation controller off on the next frame and tells
// OnDeath. There is no way back.
#include <vector>

#include "platform/anim/Fwd.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fwd.h"
#include "platform/core/Routine.h"
#include "platform/physics3d/Fwd.h"

namespace Raggdoll {

class RaggdollActivator : public engine::Component {
  public:
    /// Authored: the limb bodies.
    std::vector<engine::physics3d::Rigidbody*> bones;
    /// Authored: the limb colliders.
    std::vector<engine::physics3d::Collider*> colliders;

  private:
    /// The animation controller on this object, taken on wake; null without one.
    engine::anim::Animator* animator = nullptr;

  public:
    /// Told on every EnableRagdoll, with this component's own object.
    engine::EventView<engine::Transform*> OnDeath() { return onDeath_; }

  private:
    engine::Event<engine::Transform*> onDeath_;
    bool activateRagdoll = false;

  public:
    /// Every limb body sweeps (continuous collision); takes the animation controller.
    void Wake() override;

    /// Limb bodies that are kinematic become dynamic at rest (dynamic ones keep their
    /// motion), limb colliders on, root capsule off, controller off on the next frame, then
    /// OnDeath. Logs a warning when there is no controller. Repeats in full when called again.
    void EnableRagdoll();
    /// Moves every limb collider's object to the layer "DeadAI".
    void DisableCollisions();
    /// True once EnableRagdoll has run.
    bool isRagdollActive() const { return activateRagdoll; }

  private:
    /// Waits `time` seconds of game time (0: the next frame), then switches the controller.
    engine::Routine SetAnimatorEnabled(bool actv, float time);
};

}  // namespace Raggdoll
