#include "app/play/EmitOnMatchStart.h"

#include "app/play/FluidEmitter.h"
#include "app/startup/GameManager.h"

void EmitOnMatchStart::Start() {
    if (!Emitter || !GameManager) return;
    if (GameManager->isStarted) {
        Emitter->StartEmit = true;
        return;
    }
    FluidEmitter* emitter = Emitter;
    // A destroyed component is freed at the end of the frame: until then it stays quiet.
    matchStart_ = GameManager->OnGameStart().Subscribe([this, emitter] {
        if (!IsDestroyed()) emitter->StartEmit = true;
    });
}
