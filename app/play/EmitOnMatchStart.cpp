#include "app/play/EmitOnMatchStart.h"

#include "app/play/FluidEmitter.h"
#include "app/startup/GameManager.h"
#include "platform/core/Time.h"

void EmitOnMatchStart::Start() {
    if (!Emitter || !GameManager) return;
    if (GameManager->isStarted) {
        matchStarted_ = true;
        Update();
        return;
    }
    // A destroyed component is freed at the end of the frame: until then it stays quiet.
    matchStart_ = GameManager->OnGameStart().Subscribe([this] {
        if (IsDestroyed()) return;
        matchStarted_ = true;
        if (Delay <= 0) Emitter->StartEmit = true;
    });
}

void EmitOnMatchStart::Update() {
    // A match over before its delay ran out pours nothing.
    if (!matchStarted_ || !Emitter || Emitter->StartEmit || GameManager->GameEnd) return;
    if (waited_ >= Delay) Emitter->StartEmit = true;
    waited_ += engine::Time::delta();
}
