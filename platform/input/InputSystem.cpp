// Applies the queued pointer events at the start of a frame and raises the gestures.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace engine::input {

namespace {
// Enough for every finger of a hand or two and a busy frame; grows if ever exceeded.
constexpr std::size_t kReservedEvents = 64;
constexpr std::size_t kReservedTouches = 16;
}  // namespace

InputSystem::InputSystem() {
    order = kOrder;
    // Both queues get the reserve because EarlyUpdate swaps their buffers; clearing keeps the
    // capacity, so ordinary frames do not allocate.
    pending_.reserve(kReservedEvents);
    processing_.reserve(kReservedEvents);
    frame_.reserve(kReservedEvents);
    touches_.reserve(kReservedTouches);
}

void InputSystem::PointerDown(int index, Vec2 pos) {
    pending_.push_back({PointerPhase::Down, PointerSource::Touch, index, pos});
}
void InputSystem::PointerMove(int index, Vec2 pos) {
    pending_.push_back({PointerPhase::Move, PointerSource::Touch, index, pos});
}
void InputSystem::PointerUp(int index, Vec2 pos) {
    pending_.push_back({PointerPhase::Up, PointerSource::Touch, index, pos});
}
void InputSystem::MouseMove(Vec2 pos) {
    pending_.push_back({PointerPhase::Move, PointerSource::Mouse, 0, pos});
}
void InputSystem::MouseDown(int button, Vec2 pos) {
    pending_.push_back({PointerPhase::Down, PointerSource::Mouse, button, pos});
}
void InputSystem::MouseUp(int button, Vec2 pos) {
    pending_.push_back({PointerPhase::Up, PointerSource::Mouse, button, pos});
}

void InputSystem::SetScreenSize(int width, int height) {
    // Clamped to at least 1, so a 0x0 size is stored as 1x1 and dividing by the width or height
    // stays defined.
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
}

Vec2 InputSystem::PointerPosition() const {
    // New touches are appended and lifts keep the order, so the front is the earliest press. When
    // it lifts while a second finger is down, the position jumps to that finger.
    return touches_.empty() ? lastPosition_ : touches_.front().position;
}

static bool ValidButton(int b) {
    return b >= 0 && b < kMouseButtons;
}

bool InputSystem::ButtonHeld(int button) const {
    return ValidButton(button) && held_[button];
}
bool InputSystem::ButtonDown(int button) const {
    return ValidButton(button) && down_[button];
}
bool InputSystem::ButtonUp(int button) const {
    return ValidButton(button) && up_[button];
}

void InputSystem::EarlyUpdate(Engine& engine) {
    // The down and up flags last one frame; held_ carries over.
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    frame_.clear();
    // Listeners may feed new events while these are applied; those wait for the next frame.
    processing_.swap(pending_);
    // One time serves the whole batch, so a press and lift applied in the same frame report 0
    // seconds held.
    const double now = engine.time().realTime;
    for (const PointerEvent& e : processing_) Apply(e, now);
    processing_.clear();
}

void InputSystem::Apply(const PointerEvent& e, double now) {
    if (e.source == PointerSource::Touch)
        ApplyTouch(e, now);
    else
        ApplyMouse(e, now);
}

Touch* InputSystem::FindTouch(int index) {
    // The pointer is into touches_ and goes stale once a touch is added or erased.
    for (Touch& t : touches_)
        if (t.index == index) return &t;
    return nullptr;
}

void InputSystem::SetHeld(int button, bool held) {
    // Only a real change sets a flag: a second finger landing while the first holds button 0 gives
    // no new ButtonDown. A press and release in one frame leave both flags set and the button not
    // held.
    if (held_[button] == held) return;
    held_[button] = held;
    (held ? down_ : up_)[button] = true;
}

void InputSystem::ApplyTouch(const PointerEvent& e, double now) {
    Touch* t = FindTouch(e.index);
    if (!t && e.phase != PointerPhase::Down) return;  // a move or lift of a finger never seen
    lastPosition_ = e.position;
    // A repeated down is recorded as a move, keeps its start position and press time, and raises
    // no gesture.
    if (t && e.phase != PointerPhase::Up) {  // a move, or a repeated down
        t->position = e.position;
        frame_.push_back({PointerPhase::Move, e.source, e.index, e.position});
        return;
    }
    frame_.push_back(e);
    if (e.phase == PointerPhase::Down) {
        touches_.push_back({e.index, e.position, e.position, now});
        SetHeld(0, true);
        fingerDown_.Invoke(e.index, e.position);
        return;
    }
    // Read before the erase below, which invalidates `t`. Down at 2.0 s and up at 2.25 s gives
    // 0.25.
    const float heldFor = static_cast<float>(now - t->downTime);
    touches_.erase(touches_.begin() + (t - touches_.data()));
    // Button 0 stays held while another finger or the left mouse button is down, yet each lifted
    // finger still raises its own event.
    SetHeld(0, !touches_.empty() || mouseHeld_[0]);
    fingerUp_.Invoke(e.index, e.position, heldFor);
}

void InputSystem::ApplyMouse(const PointerEvent& e, double now) {
    hasMouse_ = true;
    mousePosition_ = e.position;
    lastPosition_ = e.position;
    const int b = e.index;
    const bool press = e.phase == PointerPhase::Down;
    // The range check must come before the mouseHeld_ lookup. Unknown buttons and repeated presses
    // or releases count as plain moves.
    if (e.phase == PointerPhase::Move || !ValidButton(b) || mouseHeld_[b] == press) {
        frame_.push_back({PointerPhase::Move, e.source, 0, e.position});
        return;
    }
    frame_.push_back(e);
    mouseHeld_[b] = press;
    // The right and middle buttons change state but raise no gesture.
    if (b != 0) {
        SetHeld(b, press);
        return;
    }
    SetHeld(0, press || !touches_.empty());
    if (press) {
        mouseDownTime_ = now;
        fingerDown_.Invoke(kMouseFinger, e.position);
    } else {
        fingerUp_.Invoke(kMouseFinger, e.position, static_cast<float>(now - mouseDownTime_));
    }
}

}  // namespace engine::input
