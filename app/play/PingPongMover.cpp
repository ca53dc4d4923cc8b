#include "app/play/PingPongMover.h"

#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void PingPongMover::Start() {
    origin_ = transform().LocalPosition();
}

void PingPongMover::Update() {
    if (Period <= 0) return;
    elapsed_ += engine::Time::deltaTime();
    const double turn = 2.0 * std::numbers::pi * (elapsed_ / Period + Phase);
    engine::Vec3 p = origin_;
    p.x += Range * static_cast<float>(std::sin(turn));
    transform().SetLocalPosition(p);
}
