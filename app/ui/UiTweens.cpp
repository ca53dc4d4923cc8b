/*
 * Animates an image's fill amount through a getter and a setter; a target of 1.3 ends at 1.
 */
#include "app/ui/UiTweens.h"

#include <algorithm>

namespace Game::Ui {

engine::tween::TweenHandle FillAmountTo(engine::ui::Image* image, float end, float duration) {
    return engine::tween::FloatTo([image] { return image->fillAmount; },
                                  [image](float v) { image->fillAmount = v; },
                                  std::clamp(end, 0.0f, 1.0f), duration, *image);
}

}  // namespace Game::Ui
