#include "app/fx/SandboxRagdollTrigger.h"

#include "app/fx/RaggdollActivator.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/TextLabel.h"

void SandboxRagdollTrigger::Start() {
    if (!Ragdoll) return;
    // A destroyed trigger is freed at the end of the frame: until then it stays quiet.
    death_ = Ragdoll->OnDeath().Subscribe([this](engine::Transform* root) {
        if (!IsDestroyed() && Status) Status->SetText(root->gameObject().name() + " is down");
    });
}

void SandboxRagdollTrigger::OnMouseUpAsButton(const engine::physics3d::PointerHit3D&) {
    if (!Ragdoll || Ragdoll->isRagdollActive()) return;
    Ragdoll->EnableRagdoll();
    Ragdoll->DisableCollisions();
}
