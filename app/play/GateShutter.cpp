/*
 * Works out the gate's state afresh from accumulated game time each frame and touches the gate
 * object only when that state changes.
 */
#include "app/play/GateShutter.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void GateShutter::Start() {
    Apply();
}

void GateShutter::Update() {
    elapsed_ += engine::Time::delta();
    Apply();
}

void GateShutter::Apply() {
    const double cycle = static_cast<double>(OpenSeconds) + ClosedSeconds;
    // A cycle of zero length keeps the gate open. With 3 s open, 3 s closed and Phase 1, elapsed
    // 2.5 gives 3.5: closed.
    const bool open = cycle <= 0 || std::fmod(elapsed_ + Phase, cycle) < OpenSeconds;
    open_ = open;
    if (Gate && Gate->activeSelf() != open) Gate->SetActive(open);
}
