/*
 * Publishes itself as the singleton on Start and passes vertical moves to the tween library, which
 * animates them.
 */
#include "app/play/CameraController.h"

#include "platform/core/GameObject.h"
#include "platform/tween/ObjectTweens.h"

void CameraController::Start() {
    singleton = this;
}

void CameraController::Destroying() {
    if (singleton == this) singleton = nullptr;
}

void CameraController::MoveToPosY(float posY) {
    engine::tween::MoveY(&gameObject(), posY, moveTimeY);
}
