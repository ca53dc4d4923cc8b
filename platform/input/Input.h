#pragma once
// Pointer and touch input: the primary pointer's state, the screen size, and the global
// finger-down / finger-up gesture events.
//
// Positions are screen points (platform/core/ScreenSpace.h: pixels, bottom-left origin,
// y up). A backend whose events come top-left / y down (SDL) converts with FromTopLeft.
//
// A source (the SDL backend, a test, the autoplay bot) calls PointerDown / PointerMove /
// PointerUp for touches and Mouse* for a mouse. Events are queued and applied at the next
// EarlyUpdate, in arrival order, so input lands at the start of a frame as on a device.
// Applying an event updates the state first and then raises its gesture event, so a
// listener reads the position of the very press it is told about. A press over a panel
// is still a finger event: listeners filter through the panel hit test.
//
// The primary pointer is the earliest touch still down, else the mouse. Button 0 is held
// while any touch is down or the left mouse button is; buttons 1 and 2 are the right and
// middle mouse buttons. Fed by an SDL backend, drop SDL's touch-synthesised mouse events
// (which == SDL_TOUCH_MOUSEID) or every tap counts twice.
//
// Setup: input::Install(engine) once; components reach it through InputSystem::Of(engine).
// The free functions below are shorthands for game code on the running engine (the
// thread-local Engine::Current()); they throw where input::Install was not called.
#include <span>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Fwd.h"
#include "platform/core/Math.h"
#include "platform/core/System.h"

namespace engine::input {

/// Finger index that the left mouse button reports in gesture events.
inline constexpr int kMouseFinger = -1;
/// Mouse buttons tracked: 0 left, 1 right, 2 middle.
inline constexpr int kMouseButtons = 3;

enum class PointerPhase { Down, Move, Up };
enum class PointerSource { Touch, Mouse };

/// One applied pointer event, as the panel system replays them.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    PointerSource source = PointerSource::Touch;
    int index = 0;        ///< touch id, or mouse button (0 for a mouse move)
    Vec2 position{0, 0};  ///< screen pixels, bottom-left origin
};

/// A finger that is down.
struct Touch {
    int index = 0;
    Vec2 position{0, 0};       ///< screen pixels, bottom-left origin
    Vec2 startPosition{0, 0};  ///< where it went down
    double downTime = 0;       ///< unscaled engine time of the press, seconds
};

/// Gathers pointer state once a frame and raises the gesture events (EarlyUpdate).
class InputSystem final : public System {
  public:
    /// Runs before everything else at the start of a frame.
    static constexpr int kOrder = -1000;
    /// The screen until the window (or SetScreenSize) says otherwise, in pixels.
    static constexpr int kDefaultScreenWidth = 1080;
    static constexpr int kDefaultScreenHeight = 1920;

    /// The engine's input system; throws when input::Install was not called for it.
    static InputSystem& Of(Engine& engine);
    InputSystem();

    // ---- Source: queued until the next EarlyUpdate -------------------------------------
    /// A finger `index` touches the screen at `pos` (pixels); a second down of a finger
    /// already down only moves it.
    void PointerDown(int index, Vec2 pos);
    /// Finger `index` moves to `pos`; ignored for a finger that is not down.
    void PointerMove(int index, Vec2 pos);
    /// Finger `index` lifts at `pos`; ignored for a finger that is not down.
    void PointerUp(int index, Vec2 pos);
    /// The mouse moves to `pos` (pixels), held buttons or not.
    void MouseMove(Vec2 pos);
    /// Mouse `button` (0 left, 1 right, 2 middle) goes down at `pos`.
    void MouseDown(int button, Vec2 pos);
    /// Mouse `button` goes up at `pos`.
    void MouseUp(int button, Vec2 pos);
    /// Screen size in pixels; state, not an event: it applies at once. Default 1080x1920.
    void SetScreenSize(int width, int height);

    // ---- State of this frame -----------------------------------------------------------
    /// Primary pointer position in pixels (last known once every finger has lifted).
    Vec2 PointerPosition() const;
    /// True while button 0 is held (a touch is down or the left mouse button is).
    bool PointerHeld() const { return ButtonHeld(0); }
    /// True while `button` is held.
    bool ButtonHeld(int button) const;
    /// True in the frame `button` went from released to held.
    bool ButtonDown(int button) const;
    /// True in the frame `button` went from held to released.
    bool ButtonUp(int button) const;
    /// Number of fingers down.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// Fingers down, earliest press first.
    std::span<const Touch> Touches() const { return touches_; }
    /// Mouse position in pixels; HasMouse() is false until the first mouse event.
    Vec2 MousePosition() const { return mousePosition_; }
    bool HasMouse() const { return hasMouse_; }
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    /// The pointer events applied this frame, in arrival order.
    std::span<const PointerEvent> FrameEvents() const { return frame_; }

    // ---- Gesture events, raised during EarlyUpdate --------------------------------------
    /// (finger index, screen position in pixels) when a finger or the left button goes down.
    EventView<int, Vec2> onFingerDown() { return fingerDown_; }
    /// (finger index, screen position in pixels, seconds held in unscaled time) on lift.
    EventView<int, Vec2, float> onFingerUp() { return fingerUp_; }

    void EarlyUpdate(Engine& engine) override;

  private:
    void Apply(const PointerEvent& e, double now);
    void ApplyTouch(const PointerEvent& e, double now);
    void ApplyMouse(const PointerEvent& e, double now);
    void SetHeld(int button, bool held);
    Touch* FindTouch(int index);

    Event<int, Vec2> fingerDown_;
    Event<int, Vec2, float> fingerUp_;
    std::vector<PointerEvent> pending_;     // fed by the source
    std::vector<PointerEvent> processing_;  // being applied
    std::vector<PointerEvent> frame_;       // applied this frame
    std::vector<Touch> touches_;
    Vec2 lastPosition_{0, 0};
    Vec2 mousePosition_{0, 0};
    bool hasMouse_ = false;
    double mouseDownTime_ = 0;
    bool mouseHeld_[kMouseButtons] = {};
    bool held_[kMouseButtons] = {};
    bool down_[kMouseButtons] = {};
    bool up_[kMouseButtons] = {};
    int screenWidth_ = kDefaultScreenWidth;
    int screenHeight_ = kDefaultScreenHeight;
};

/// Settings of the input module (none yet; the window sets the screen size).
struct InputDef {};
/// Adds an InputSystem to `engine` unless it has one; returns it.
InputSystem& Install(Engine& engine, const InputDef& def = {});
// ---- Shorthands on Engine::Current()'s input system ---------------------------------
/// Primary pointer position in pixels, bottom-left origin.
Vec2 PointerPosition();
/// True while the primary pointer is held (first touch or left mouse button).
bool PointerHeld();
/// `button` went down this frame (0: first touch or left mouse button).
bool ButtonDown(int button);
/// `button` went up this frame.
bool ButtonUp(int button);
/// `button` is held.
bool ButtonHeld(int button);
/// Number of fingers down.
int TouchCount();
/// Global finger-down event.
EventView<int, Vec2> OnFingerDown();
/// Global finger-up event.
EventView<int, Vec2, float> OnFingerUp();
/// A screen point measured from the top-left corner, y down (SDL events, GL pixel rays).
Vec2 ToTopLeft(Vec2 screenPos);
/// A top-left, y-down pixel as a screen point (bottom-left origin, y up).
Vec2 FromTopLeft(Vec2 topLeftPixel);

}  // namespace engine::input

namespace engine::Screen {
/// Screen width in pixels.
int width();
/// Screen height in pixels.
int height();
}  // namespace engine::Screen
