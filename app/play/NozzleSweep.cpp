/*
 * Sets the rotation afresh each frame as the pose saved in Start times a turn about z, so errors
 * never build up and rest_ must be taken first.
 */
#include "app/play/NozzleSweep.h"

#include "app/play/Swing.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void NozzleSweep::Start() {
    rest_ = transform().LocalRotation();
}

void NozzleSweep::Update() {
    if (Period <= 0) return;
    elapsed_ += engine::Time::delta();
    const float degrees = Angle * SwingAt(elapsed_, Period, Phase);
    transform().SetLocalRotation(rest_ *
                                 glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 0, 1)));
}
