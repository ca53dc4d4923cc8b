#include "app/play/FallingPiece.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Renderer.h"

namespace {
constexpr float kGravity = 9.81f;
}

void FallingPiece::OnEnable() {
    vy_ = 0;
    age_ = 0;
    if (auto* r = gameObject().GetComponent<engine::graphics::Renderer>()) alpha0_ = r->color.w;
}

void FallingPiece::Update() {
    const float dt = engine::Time::deltaTime();
    age_ += dt;
    vy_ -= kGravity * dt;
    engine::Transform& t = transform();
    engine::Vec3 p = t.Position();
    p.x += Drift * dt;
    p.y += vy_ * dt;
    t.SetPosition(p);
    t.SetRotation(engine::QuatFromEulerDegrees(engine::Vec3(0, 0, Spin * dt)) * t.Rotation());
    if (auto* r = gameObject().GetComponent<engine::graphics::Renderer>())
        r->color.w = alpha0_ * std::max(0.0f, 1.0f - age_ / FadeTime);
    if (age_ >= FadeTime) gameObject().SetActive(false);
}
