// The free functions game code reads input through: shorthands on the running engine, the
// only users of the thread-local Engine::Current() in the input module.
#include "platform/core/Module.h"
#include "platform/core/ScreenSpace.h"
#include "platform/input/Input.h"

namespace engine::input {

// The definition is not read, so no value in it can change the system that is added.
InputSystem& Install(Engine& engine, const InputDef&) {
    return AddSystemOnce<InputSystem>(engine);
}

InputSystem& InputSystem::Of(Engine& engine) {
    return InstalledSystem<InputSystem>(engine, "input::Install");
}

namespace {
InputSystem& Running() {
    return InputSystem::Of(Engine::Current());
}
}  // namespace

Vec2 PointerPosition() {
    return Running().PointerPosition();
}
bool PointerHeld() {
    return Running().PointerHeld();
}
bool ButtonDown(int button) {
    return Running().ButtonDown(button);
}
bool ButtonUp(int button) {
    return Running().ButtonUp(button);
}
bool ButtonHeld(int button) {
    return Running().ButtonHeld(button);
}
int TouchCount() {
    return Running().TouchCount();
}
EventView<int, Vec2> OnFingerDown() {
    return Running().onFingerDown();
}
EventView<int, Vec2, float> OnFingerUp() {
    return Running().onFingerUp();
}

Vec2 ToTopLeft(Vec2 screenPos) {
    return FlipScreenY(screenPos, static_cast<float>(Running().ScreenHeight()));
}
Vec2 FromTopLeft(Vec2 topLeftPixel) {
    return FlipScreenY(topLeftPixel, static_cast<float>(Running().ScreenHeight()));
}

}  // namespace engine::input

namespace engine::Screen {
int width() {
    return input::Running().ScreenWidth();
}
int height() {
    return input::Running().ScreenHeight();
}
}  // namespace engine::Screen
