/*
 * Animates a piece by hand from the moment it is enabled: Enabled resets speed and age and steps
 * it forward once, then Update integrates the fall, spin and fade until the object is switched
 * off.
 */
#include "app/play/FallingPiece.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"

namespace {
constexpr float kGravity = 9.81f;
}

void FallingPiece::Enabled() {
    vy_ = 0;
    age_ = 0;
    if (auto* r = gameObject().GetComponent<engine::graphics::Renderer>()) alpha0_ = r->color.w;
    // Enabling the piece again must not bring it another step closer.
    if (inFront_) return;
    inFront_ = true;
    // Nearer the camera than the liquid and the glass, which lie in the level's plane.
    if (const engine::graphics::Camera* camera = engine::graphics::Camera::main()) {
        engine::Vec3 p = transform().Position();
        // With the camera at z -10 and the piece at 0, an offset of 1 puts it at -1.
        p.z += camera->transform().Position().z < p.z ? -FrontOffset : FrontOffset;
        transform().SetPosition(p);
    }
}

void FallingPiece::Update() {
    const float dt = engine::Time::delta();
    age_ += dt;
    vy_ -= kGravity * dt;
    engine::Transform& t = transform();
    engine::Vec3 p = t.Position();
    p.x += Drift * dt;
    p.y += vy_ * dt;
    t.SetPosition(p);
    t.SetRotation(engine::QuatFromEulerDegrees(engine::Vec3(0, 0, Spin * dt)) * t.Rotation());
    if (auto* r = gameObject().GetComponent<engine::graphics::Renderer>()) {
        // Capping the share at 0.99 keeps the divisor below above zero for a positive FadeTime.
        // With 1.4 and 0.6 the hold lasts 0.84 s, and at age 1.12 the alpha is halved.
        const float hold = std::clamp(HoldShare, 0.0f, 0.99f) * FadeTime;
        const float fade = (age_ - hold) / (FadeTime - hold);
        r->color.w = alpha0_ * std::clamp(1.0f - fade, 0.0f, 1.0f);
    }
    if (age_ >= FadeTime) gameObject().SetActive(false);
}
