#include "app/play/BreakMoment.h"

#include <algorithm>
#include <limits>

#include "app/audio/AudioGroups.h"
#include "app/fx/BreakBurst.h"
#include "app/fx/ParticleManager.h"
#include "app/play/CameraShaker.h"
#include "app/play/LevelBackground.h"
#include "app/play/StickBlend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics2d/Bodies2D.h"

namespace {
// The liquid's azure, the gates' green and the stars' gold beside the level's own colours.
const engine::Color kLiquid{0.18f, 0.62f, 0.96f, 1.0f};
const engine::Color kGate{0.16f, 0.78f, 0.45f, 1.0f};
const engine::Color kGold{1.0f, 0.76f, 0.03f, 1.0f};
constexpr float kFront = 1.2f;  // world units the burst flies nearer the camera
}  // namespace

void BreakMoment::Start() {
    FindBars();
    FindColours();
}

void BreakMoment::FindColours() {
    colours_ = {kLiquid, kGate, kGold, engine::Color(1.0f)};
    if (const auto* bg = engine().FindActive<LevelBackground>()) {
        colours_.push_back(BreakBurst::Vivid(bg->Top));
        colours_.push_back(BreakBurst::Vivid(bg->Bottom));
    }
}

void BreakMoment::FindBars() {
    // The level is composed with the scene, so its bars exist by the first frame.
    for (StickBlend* b : engine().FindAllActive<StickBlend>()) {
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
        if (lo > hi) lo = hi = 0;
        const engine::Transform& t = b->transform();
        bars_.push_back({b->Broken->Id(), t.TransformPoint(engine::Vec3(lo, top, 0)),
                         t.TransformPoint(engine::Vec3(hi, top, 0)), b->Broken->activeSelf()});
    }
}

void BreakMoment::Update() {
    for (Bar& bar : bars_) {
        if (bar.done) continue;
        const engine::GameObject* broken = engine().FindObject(bar.broken);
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
            const float f = Splats == 1 ? 0.5f : static_cast<float>(i) / (Splats - 1);
            ParticleManager->SpawnSplat(glm::mix(bar.left, bar.right, f));
        }
    }
    if (Burst) {
        // In front of the liquid and the glass, which lie in the level's plane.
        engine::Vec3 toCamera(0.0f);
        if (const engine::graphics::Camera* camera = engine::graphics::Camera::main())
            toCamera.z = camera->transform().Position().z < bar.left.z ? -kFront : kFront;
        Burst->Burst(bar.left + toCamera, bar.right + toCamera, colours_);
    }
    if (AudioGroups) AudioGroups->PlayBrickBreak();
    engine::haptics::Play(engine(), engine::haptics::Pattern::Break);
}
