#pragma once
// Sandbox: a click on the character's capsule drops it as a ragdoll (its limbs then leave
// the living layers for "DeadAI"); a label tells when OnDeath came.
#include "platform/core/Component.h"
#include "platform/core/Connection.h"
#include "platform/graphics/Fwd.h"
#include "platform/physics3d/Receivers3D.h"

namespace Raggdoll {
class RaggdollActivator;
}

class SandboxRagdollTrigger : public engine::Component,
                              public engine::physics3d::PointerReceiver3D {
  public:
    /// Authored: the character's switch.
    Raggdoll::RaggdollActivator* Ragdoll = nullptr;
    /// Authored, may be empty: shows the character's state.
    engine::graphics::TextLabel* Status = nullptr;

    void Start() override;
    void OnMouseUpAsButton(const engine::physics3d::PointerHit3D& hit) override;

  private:
    engine::Connection death_;
};
