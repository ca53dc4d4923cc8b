/*
 * Turns a click within reach into a routine that plays a state on the derived class's controller
 * and flips `open`.
 */
#include "app/fx/HingedProp.h"

#include <utility>

#include "platform/anim/Anim.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

HingedProp::HingedProp(std::string openingState, std::string closingState)
    : openingState_(std::move(openingState)), closingState_(std::move(closingState)) {}

void HingedProp::Start() {
    open = false;
}

void HingedProp::OnMouseOver(const engine::physics3d::PointerHit3D&) {
    if (!Player) return;
    const float distance = glm::distance(Player->transform().Position(), transform().Position());
    // A distance of exactly 15 is out of reach, and the negated test also rejects NaN.
    if (!(distance < kReach)) return;
    if (!engine::input::ButtonDown(0)) return;
    StartRoutine(open ? closing() : opening());
}

engine::Routine HingedProp::opening() {
    engine::log::Info("you are opening the door");
    // Without a controller nothing plays, but `open` still changes, so the next click picks the
    // other routine.
    if (auto* controller = Controller()) controller->Play(openingState_);
    open = true;
    co_return;
}

engine::Routine HingedProp::closing() {
    engine::log::Info("you are closing the door");
    if (auto* controller = Controller()) controller->Play(closingState_);
    open = false;
    co_return;
}
