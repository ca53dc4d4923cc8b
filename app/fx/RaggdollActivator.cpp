/*
 * Switches a character from animation to physics. Wake prepares the limb bodies and finds the
 * animator, EnableRagdoll makes the handover and raises the event, and DisableCollisions is a
 * separate call that only changes layers.
 */
#include "app/fx/RaggdollActivator.h"

#include "platform/anim/Anim.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/log/Log.h"
#include "platform/physics3d/Bodies3D.h"

namespace Raggdoll {

using engine::physics3d::CollisionMode;

void RaggdollActivator::Wake() {
    for (auto* bone : bones)
        if (bone) bone->SetCollisionDetectionMode(CollisionMode::Continuous);
    animator = gameObject().GetComponent<engine::anim::Animator>();
}

void RaggdollActivator::EnableRagdoll() {
    activateRagdoll = true;
    for (auto* bone : bones) {
        // Bodies that are already dynamic are skipped, so a repeated call does not stop limbs in
        // mid-fall.
        if (!bone || !bone->isKinematic()) continue;
        bone->SetKinematic(false);
        // Any velocity held from the kinematic phase is dropped, so the limb starts from rest.
        bone->SetVelocity(engine::Vec3(0));
        bone->SetAngularVelocity(engine::Vec3(0));
    }
    for (auto* collider : colliders)
        if (collider) collider->SetEnabled(true);
    if (auto* capsule = gameObject().GetComponent<engine::physics3d::CapsuleCollider>())
        capsule->SetEnabled(false);
    // The routine switches the animator off only after its wait, so subscribers below are told
    // while it is still enabled.
    if (animator)
        StartRoutine(SetAnimatorEnabled(false, 0.0f));
    else
        engine::log::Warning("There's no Animator component assigned.");
    if (onDeath_.HasSubscribers()) onDeath_.Invoke(&transform());
}

void RaggdollActivator::DisableCollisions() {
    const int dead = engine::Layers::SlotOf(engine(), "DeadAI");
    for (auto* collider : colliders)
        if (collider) collider->gameObject().SetLayer(dead);
}

engine::Routine RaggdollActivator::SetAnimatorEnabled(bool actv, float time) {
    co_await engine::WaitForSeconds{time};
    if (animator) animator->SetEnabled(actv);
}

}  // namespace Raggdoll
