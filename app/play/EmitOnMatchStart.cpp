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
    subscription_ = GameManager->OnGameStart.Add([emitter] { emitter->StartEmit = true; });
}

void EmitOnMatchStart::OnDestroy() {
    // The match owner may already be gone with the same scene; only a live one is told.
    if (subscription_ && GameManager && !GameManager->IsDestroyed())
        GameManager->OnGameStart.Remove(subscription_);
}
