/*
 * Offsets x each frame from the local position saved in Start, so steps never add up to drift; y
 * and z are held.
 */
#include "app/play/PingPongMover.h"

#include "app/play/Swing.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void PingPongMover::Start() {
    origin_ = transform().LocalPosition();
}

void PingPongMover::Update() {
    if (Period <= 0) return;
    elapsed_ += engine::Time::delta();
    engine::Vec3 p = origin_;
    p.x += Range * SwingAt(elapsed_, Period, Phase);
    transform().SetLocalPosition(p);
}
