/*
 * Moves one body sideways after the pointer. A press stores two anchors, the pointer's screen x
 * and the body's world x; Update turns the travel since then into a target and eases the body
 * towards it. Because Update polls whether the pointer is held, the lift handler has nothing to
 * do.
 */
#include "app/play/SwipeController.h"

#include <algorithm>
#include <cmath>

#include "app/fx/ConverterScreen.h"
#include "app/startup/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/graphics/Renderer.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"

void SwipeController::OnEnable() {
    // A scene built without input (tools) has no gestures to follow.
    engine::input::InputSystem* input = engine::input::Current();
    if (!input) return;
    fingerDown_ =
        input->onFingerDown().Subscribe([this](int i, engine::Vec2 p) { OnFingerDown(i, p); });
    fingerUp_ = input->onFingerUp().Subscribe(
        [this](int i, engine::Vec2 p, float held) { OnFingerUp(i, p, held); });
}

void SwipeController::OnDisable() {
    // The handlers capture this, so they must not outlive the enabled component.
    fingerDown_.Disconnect();
    fingerUp_.Disconnect();
}

void SwipeController::Start() {
    TargetWorldPos = ControllingObject->transform().Position();
    // Only the width counts: the band is centred on x = 0 wherever the box lies.
    BoundX = BoundWith->bounds().size().x;
}

bool SwipeController::IsTouchOverUIObject() const {
    return Telvo::Utils::Converter::IsTouchOverUIObject();
}

void SwipeController::OnFingerDown(int /*fingerIndex*/, engine::Vec2 fingerPos) {
    // Leaving here keeps the old anchors and does not start the match.
    if (IsTouchOverUIObject()) return;
    if (!GameManager->isStarted) GameManager->StartMatch();
    PosX_OnFingerDown = fingerPos.x;
    // Anchoring at the body's actual x, not its last target, makes a new press start without a
    // jump.
    InitialPlayerPosX = ControllingObject->transform().Position().x;
}

void SwipeController::OnFingerUp(int /*fingerIndex*/, engine::Vec2 /*fingerPos*/,
                                 float /*timeHeldDown*/) {}

void SwipeController::Update() {
    if (IsTouchOverUIObject() || !engine::input::PointerHeld()) return;

    const float pointerX = engine::input::PointerPosition().x;
    const float dx = pointerX - PosX_OnFingerDown;
    // With Sensivity 10, a 1000 pixel screen and 200 pixels of travel, a body anchored at x 1 gets
    // target 3.
    float target = InitialPlayerPosX + dx / static_cast<float>(engine::Screen::width()) * Sensivity;

    const float halfBand = BoundX * 0.5f;
    // A BoundX of 4 allows -2 to 2, so a target of 3 becomes 2.
    if (std::abs(target) >= std::abs(halfBand)) {
        target = (target >= 0 ? 1.0f : -1.0f) * halfBand;
        // Re-anchor at the edge, so a drag that turns back moves inward at once.
        PosX_OnFingerDown = pointerX;
        InitialPlayerPosX = target;
    }

    PositionRespectToWith = target;
    engine::Transform& body = ControllingObject->transform();
    const engine::Vec3 current = body.Position();
    TargetWorldPos = engine::Vec3(target, current.y, current.z);
    // The upper limit stops a long frame from overshooting: 0.2 s at SpeedZ 10 gives 2, cut to 1,
    // which lands exactly on the target.
    const float factor = std::clamp(engine::Time::deltaTime() * SpeedZ, 0.0f, 1.0f);
    body.SetPosition(glm::mix(current, TargetWorldPos, factor));
}

void SwipeController::OnCollisionBegin(const engine::physics2d::Collision2D& /*collision*/) {
    engine::haptics::Play(engine::haptics::Pulse::Success, false, false);
}
