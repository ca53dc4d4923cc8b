#include "app/fx/SandboxRagdollTrigger.h"

#include "app/fx/RaggdollActivator.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/TextLabel.h"

void SandboxRagdollTrigger::Start() {
    if (!Ragdoll) return;
    death_ = Ragdoll->OnDeath.Add([this](engine::Transform* root) {
        if (Status) Status->SetText(root->gameObject().name() + " is down");
    });
}

void SandboxRagdollTrigger::OnDestroy() {
    if (Ragdoll && death_ && !Ragdoll->IsDestroyed()) Ragdoll->OnDeath.Remove(death_);
}

void SandboxRagdollTrigger::OnMouseUpAsButton(const engine::physics3d::PointerHit3D&) {
    if (!Ragdoll || Ragdoll->isRagdollActive()) return;
    Ragdoll->EnableRagdoll();
    Ragdoll->DisableCollisions();
}
