// The free functions game code reads input through; they act on Engine::Current().
#include <stdexcept>

#include "platform/core/ScreenSpace.h"
#include "platform/input/Input.h"

namespace engine::input {

InputSystem& Install(Engine& engine) {
    if (InputSystem* s = engine.GetSystem<InputSystem>()) return *s;
    auto s = std::make_shared<InputSystem>();
    InputSystem& ref = *s;
    engine.AddSystem(std::move(s));
    return ref;
}

InputSystem* Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<InputSystem>() : nullptr;
}

namespace {
// What the shorthands report when no input system runs: nothing pressed, default screen.
const InputSystem& StateOrIdle() {
    static const InputSystem idle;
    const InputSystem* s = Current();
    return s ? *s : idle;
}

InputSystem& Required() {
    InputSystem* s = Current();
    if (!s)
        throw std::logic_error(
            "input: the running engine has no InputSystem (call input::Install)");
    return *s;
}
}  // namespace

Vec2 PointerPosition() {
    return StateOrIdle().PointerPosition();
}
bool PointerHeld() {
    return StateOrIdle().PointerHeld();
}
bool ButtonDown(int button) {
    return StateOrIdle().ButtonDown(button);
}
bool ButtonUp(int button) {
    return StateOrIdle().ButtonUp(button);
}
bool ButtonHeld(int button) {
    return StateOrIdle().ButtonHeld(button);
}
int TouchCount() {
    return StateOrIdle().TouchCount();
}
EventView<int, Vec2> OnFingerDown() {
    return Required().onFingerDown();
}
EventView<int, Vec2, float> OnFingerUp() {
    return Required().onFingerUp();
}

Vec2 ToTopLeft(Vec2 screenPos) {
    return FlipScreenY(screenPos, static_cast<float>(StateOrIdle().ScreenHeight()));
}
Vec2 FromTopLeft(Vec2 topLeftPixel) {
    return FlipScreenY(topLeftPixel, static_cast<float>(StateOrIdle().ScreenHeight()));
}

}  // namespace engine::input

namespace engine::Screen {
int width() {
    return input::StateOrIdle().ScreenWidth();
}
int height() {
    return input::StateOrIdle().ScreenHeight();
}
}  // namespace engine::Screen
