/*
 * Watches the broken replacements and reacts once to each that switches on. Start records the
 * bars' ends and current state in bars_, Update polls the ones not yet done, and Celebrate fires
 * the effects. Bars added after Start are not noticed.
 */
#include "app/play/BreakMoment.h"

#include <algorithm>
#include <limits>

#include "app/audio/AudioGroups.h"
#include "app/fx/ParticleManager.h"
#include "app/play/CameraShaker.h"
#include "app/play/StickBlend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics2d/Bodies2D.h"

void BreakMoment::Start() {
    FindBars();
}

void BreakMoment::FindBars() {
    // The level is composed with the scene, so its bars exist by the first frame.
    for (StickBlend* b : engine::Engine::Current().FindObjectsOfType<StickBlend>()) {
        if (!b->Broken) continue;
        // The ends of the bar's collision surface, in world space.
        float lo = std::numeric_limits<float>::infinity(), hi = -lo, top = 0;
        if (b->EdgeCollider && !b->EdgeCollider->points.empty()) {
            top = b->EdgeCollider->points.front().y;
            for (const engine::Vec2& p : b->EdgeCollider->points) {
                lo = std::min(lo, p.x);
                hi = std::max(hi, p.x);
            }
        }
        // No collider or no points leaves lo at +infinity and hi at -infinity; both become 0,
        // which puts both ends at the bar's own origin.
        if (lo > hi) lo = hi = 0;
        const engine::Transform& t = b->transform();
        // A replacement that is already active now counts as done, so it sets off nothing.
        bars_.push_back({b->Broken->GetInstanceID(), t.TransformPoint(engine::Vec3(lo, top, 0)),
                         t.TransformPoint(engine::Vec3(hi, top, 0)), b->Broken->activeSelf()});
    }
}

void BreakMoment::Update() {
    for (Bar& bar : bars_) {
        if (bar.done) continue;
        // Looked up by id each frame, so a replacement destroyed meanwhile is skipped instead of
        // reached through a stale pointer.
        const engine::GameObject* broken = engine::Engine::Current().FindObject(bar.broken);
        if (!broken || broken->IsDestroyed() || !broken->activeSelf()) continue;
        bar.done = true;
        Celebrate(bar);
    }
}

void BreakMoment::Celebrate(const Bar& bar) {
    ++moments_;
    if (Shaker) Shaker->Shake();
    if (ParticleManager && Splats > 0) {
        for (int i = 0; i < Splats; ++i) {
            // With 9 splats f runs 0, 0.125 and so on up to 1, end to end; a single one sits in
            // the middle, which also avoids dividing by 0.
            const float f = Splats == 1 ? 0.5f : static_cast<float>(i) / (Splats - 1);
            ParticleManager->SpawnSplat(glm::mix(bar.left, bar.right, f));
        }
    }
    if (AudioGroups) AudioGroups->PlayBrickBreak();
    engine::haptics::Play(engine::haptics::Pulse::Success);
}
