/*
 * Turns SDL mouse and touch events into pointer calls on the input system, with positions in
 * drawable pixels. Mouse positions are scaled from window points and touch positions from
 * fractions of the window, then both are flipped to y up. SetDisplay supplies the sizes for these
 * conversions, so it has to run before Handle whenever the window changes. A table of SDL finger
 * ids and small indices, shared by the touch cases, links a finger's down, moves and up.
 */
#include "platform/display/SdlInput.h"

#include <algorithm>

namespace engine::display {

namespace {

// SDL numbers the buttons left 1, middle 2, right 3; the input layer left 0, right 1,
// middle 2. -1 for the rest (side buttons), which the game has no use for.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// Both sizes are raised to at least 1, so a window reporting zero cannot cause a division by zero.
// With 540 by 960 points and 1080 by 1920 pixels the scale is 2, and a mouse at (100, 50) becomes
// pixel (200, 100) before the flip.
void SdlInput::SetDisplay(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    const glm::vec2 points = glm::max(glm::vec2(windowPoints), glm::vec2(1.0f));
    drawable_ = glm::max(glm::vec2(drawablePixels), glm::vec2(1.0f));
    pointScale_ = drawable_ / points;
}

Vec2 SdlInput::FromPoints(float x, float y) const {
    return input::FromTopLeft(Vec2(x, y) * pointScale_);
}

Vec2 SdlInput::FromNormalized(float x, float y) const {
    return input::FromTopLeft(Vec2(x, y) * drawable_);
}

int SdlInput::FindFinger(SDL_FingerID id) const {
    for (const auto& [fid, index] : fingers_)
        if (fid == id) return index;
    return -1;
}

// A repeated down for a known id keeps its index, so an id is never listed twice. Otherwise the
// lowest unused index is taken: with 0 and 2 held, a new touch gets 1.
int SdlInput::AddFinger(SDL_FingerID id) {
    if (const int known = FindFinger(id); known >= 0) return known;
    int index = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& f) { return f.second == index; }))
        ++index;
    fingers_.emplace_back(id, index);
    return index;
}

void SdlInput::RemoveFinger(SDL_FingerID id) {
    std::erase_if(fingers_, [&](const auto& f) { return f.first == id; });
}

bool SdlInput::Handle(const SDL_Event& e, input::InputSystem& input) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            input.MouseMove(
                FromPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = ButtonIndex(e.button.button);
            if (e.button.which == SDL_TOUCH_MOUSEID || button < 0) return false;
            const Vec2 at =
                FromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.MouseDown(button, at);
            else
                input.MouseUp(button, at);
            return true;
        }
        case SDL_FINGERDOWN:
            input.PointerDown(AddFinger(e.tfinger.fingerId),
                              FromNormalized(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERMOTION: {
            const int index = FindFinger(e.tfinger.fingerId);
            // A move for a finger with no recorded down is ignored, since there is no index to
            // report it under.
            if (index < 0) return false;
            input.PointerMove(index, FromNormalized(e.tfinger.x, e.tfinger.y));
            return true;
        }
        case SDL_FINGERUP: {
            const int index = FindFinger(e.tfinger.fingerId);
            if (index < 0) return false;
            input.PointerUp(index, FromNormalized(e.tfinger.x, e.tfinger.y));
            // Dropping the pair frees the index for the next touch; without this the finger would
            // still count as down.
            RemoveFinger(e.tfinger.fingerId);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine::display
