// The free functions game code reads input through; they act on Engine::Current().
#include <stdexcept>

#include "platform/core/Module.h"
#include "platform/core/ScreenSpace.h"
#include "platform/input/Input.h"

namespace engine::input {

// The definition is not read, so no value in it can change the system that is added.
InputSystem& Install(Engine& engine, const InputDef&) {
    return AddSystemOnce<InputSystem>(engine);
}

// Null is a normal answer here. StateOrIdle turns it into idle values, while Required turns it
// into an exception.
InputSystem* Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<InputSystem>() : nullptr;
}

namespace {
// What the shorthands report when no input system runs: nothing pressed, the default
// screen of a fresh InputSystem.
struct Idle {
    // Each method here must return exactly the type its InputSystem counterpart returns, because
    // StateOrIdle deduces one return type from both calls.
    Vec2 PointerPosition() const { return Vec2(0); }
    bool PointerHeld() const { return false; }
    bool ButtonDown(int) const { return false; }
    bool ButtonUp(int) const { return false; }
    bool ButtonHeld(int) const { return false; }
    int TouchCount() const { return 0; }
    int ScreenWidth() const { return InputSystem::kDefaultScreenWidth; }
    int ScreenHeight() const { return InputSystem::kDefaultScreenHeight; }
};

// The generic lambda is compiled twice, once for InputSystem and once for Idle. A new shorthand
// therefore needs a method of the same name in Idle, or it does not compile even when a system is
// always installed.
template <class F>
auto StateOrIdle(F&& read) {
    if (const InputSystem* s = Current()) return read(*s);
    return read(Idle{});
}

// Used where no idle answer exists: an event view has to belong to a real system.
InputSystem& Required() {
    InputSystem* s = Current();
    if (!s)
        throw std::logic_error(
            "input: the running engine has no InputSystem (call input::Install)");
    return *s;
}
}  // namespace

Vec2 PointerPosition() {
    return StateOrIdle([](const auto& s) { return s.PointerPosition(); });
}
bool PointerHeld() {
    return StateOrIdle([](const auto& s) { return s.PointerHeld(); });
}
bool ButtonDown(int button) {
    return StateOrIdle([button](const auto& s) { return s.ButtonDown(button); });
}
bool ButtonUp(int button) {
    return StateOrIdle([button](const auto& s) { return s.ButtonUp(button); });
}
bool ButtonHeld(int button) {
    return StateOrIdle([button](const auto& s) { return s.ButtonHeld(button); });
}
int TouchCount() {
    return StateOrIdle([](const auto& s) { return s.TouchCount(); });
}
// Unlike the polling calls above, this throws std::logic_error without an input system, so
// subscribe after Install.
EventView<int, Vec2> OnFingerDown() {
    return Required().onFingerDown();
}
EventView<int, Vec2, float> OnFingerUp() {
    return Required().onFingerUp();
}

// ToTopLeft and FromTopLeft apply the same flip and count on it being its own inverse. A point
// survives the round trip only if the screen height stays the same between the two calls.
Vec2 ToTopLeft(Vec2 screenPos) {
    const int height = StateOrIdle([](const auto& s) { return s.ScreenHeight(); });
    return FlipScreenY(screenPos, static_cast<float>(height));
}
Vec2 FromTopLeft(Vec2 topLeftPixel) {
    const int height = StateOrIdle([](const auto& s) { return s.ScreenHeight(); });
    return FlipScreenY(topLeftPixel, static_cast<float>(height));
}

}  // namespace engine::input

namespace engine::Screen {
// StateOrIdle sits in an unnamed namespace inside input, so it can be reached from here only
// because both are in one source file.
int width() {
    return input::StateOrIdle([](const auto& s) { return s.ScreenWidth(); });
}
int height() {
    return input::StateOrIdle([](const auto& s) { return s.ScreenHeight(); });
}
}  // namespace engine::Screen
