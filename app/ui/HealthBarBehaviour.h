#pragma once
// An on-screen bar for a health value and a power indicator. A change of health tweens the
// fill (0.15 s), colours it from the gradient while it moves and, when animated, swells the
// outline to 2 and settles it back to 1 (held in between: back at rest 1.15 s after the
// call). The power part is a second fill and outline that can be shown, hidden and pulsed.
#include "app/ui/Gradient.h"
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Fwd.h"

class HealthBarBehaviour : public engine::Component {
  public:
    /// Authored: fill colour by fill amount (0..1).
    Game::Ui::Gradient gradient;
    /// Authored: the health fill (fill amount = health / maximum) and its outline.
    engine::ui::Image* fill = nullptr;
    engine::ui::Image* outline = nullptr;
    /// Authored: the power fill (only shown or hidden) and its outline (pulsed).
    engine::ui::Image* fillPower = nullptr;
    engine::ui::Image* outlinePower = nullptr;
    /// Authored: shows the health value.
    engine::ui::Text* HealthText = nullptr;
    /// True from SetHealth until its fill tween completes: the fill follows the gradient.
    bool isHealthColorActive = false;
    /// Whether the health bar is shown, as last set by ChangeVisiblity.
    bool isActive = false;
    engine::tween::TweenHandle OutlineTween;
    engine::tween::TweenHandle FillTween;

    /// Does nothing.
    void Init();
    /// Shows or hides the health fill and outline (the label stays as it is).
    void ChangeVisiblity(bool isVisible);
    /// Shows or hides the power fill and outline.
    void ChangePowerVisibility(bool isVisible);
    /// Label <- health; stops the running tweens; fill to health / maxHealth (clamped to
    /// 0..1; 0 when maxHealth <= 0) in 0.15 s; with anim the outline swells to 2 in 0.5 s
    /// and, 0.5 s after the fill arrived, settles back to 1 in 0.5 s.
    void SetHealth(int health, int maxHealth, bool anim);
    /// Grows the power outline to 1.3 in 0.5 s; the value itself is not shown.
    void SetPower(int value);

    /// After the tweens of the frame: recolours the moving fill from the gradient.
    void AfterUpdate() override;
};
