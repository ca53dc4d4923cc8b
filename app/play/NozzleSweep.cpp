#include "app/play/NozzleSweep.h"

#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void NozzleSweep::Start() {
    rest_ = transform().LocalRotation();
}

void NozzleSweep::Update() {
    if (Period <= 0) return;
    elapsed_ += engine::Time::deltaTime();
    const double turn = 2.0 * std::numbers::pi * (elapsed_ / Period + Phase);
    const float degrees = Angle * static_cast<float>(std::sin(turn));
    transform().SetLocalRotation(rest_ *
                                 glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 0, 1)));
}
