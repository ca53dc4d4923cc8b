#pragma once
// SDL's mouse and touch events as pointer events of the input layer.
//
// Touches become fingers 0, 1, ... (the lowest free index while down); the mouse stays the
// mouse, so the input layer treats a left-button drag as a finger (kMouseFinger). SDL
// also reports every touch as a mouse event (which == SDL_TOUCH_MOUSEID); those are
// dropped, or each tap would count twice. Positions are turned from window points (mouse)
// or 0..1 of the window (touch) into drawable pixels, then from SDL's top-left / y down to
// screen points (bottom-left / y up, platform/core/ScreenSpace.h) with input::FromTopLeft,
// so the input system's screen size must already be the drawable size (WindowInputSystem
// keeps it so). This is the one place window coordinates enter the engine.
#include <SDL2/SDL.h>

#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "platform/input/Input.h"

namespace engine::display {

class SdlInput {
  public:
    /// Window size in points and its drawable size in pixels (larger on high-DPI screens).
    void SetDisplay(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);
    /// Feeds one SDL event to `input`; true when it was a pointer event that counted.
    bool Handle(const SDL_Event& e, input::InputSystem& input);
    /// Fingers currently down.
    int FingersDown() const { return static_cast<int>(fingers_.size()); }

  private:
    Vec2 FromPoints(float x, float y) const;
    Vec2 FromNormalized(float x, float y) const;
    int FindFinger(SDL_FingerID id) const;
    int AddFinger(SDL_FingerID id);
    void RemoveFinger(SDL_FingerID id);

    glm::vec2 pointScale_{1.0f};    // drawable pixels per window point
    glm::vec2 drawable_{540, 960};  // pixels
    std::vector<std::pair<SDL_FingerID, int>> fingers_;
};

}  // namespace engine::display
