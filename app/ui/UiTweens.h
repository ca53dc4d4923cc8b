#pragma once
// Tween adapters for panel elements, tied to the element's life like the engine's object
// tweens (a tween whose image is gone ends quietly).
#include "platform/tween/ObjectTweens.h"
#include "platform/ui/Ui.h"

namespace Game::Ui {

/// Fill amount of `image` to `end`, clamped to 0..1, over `duration` seconds of game time.
engine::tween::TweenHandle FillAmountTo(engine::ui::Image* image, float end, float duration);

/// Uniform scale of the element's rect (its object's local scale) to `uniform` over
/// `duration` seconds; what is drawn and hit scales about the rect's pivot.
inline engine::tween::TweenHandle RectScaleTo(engine::Component* element, float uniform,
                                              float duration) {
    return engine::tween::ScaleTo(&element->gameObject(), uniform, duration);
}

}  // namespace Game::Ui
