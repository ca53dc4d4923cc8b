/*
 * Turns health changes into motion on the bar. SetHealth writes the label and starts a fill tween
 * plus, when animated, an outline swell, while AfterUpdate recolours the fill for as long as
 * isHealthColorActive is set. The fill tween's completion callback clears that flag and starts the
 * outline's way back.
 */
#include "app/ui/HealthBarBehaviour.h"

#include <memory>
#include <string>

#include "app/ui/UiTweens.h"
#include "platform/ui/Ui.h"

namespace {
constexpr float kSwellScale = 2.0f;
constexpr float kRestScale = 1.0f;
constexpr float kOutlineSeconds = 0.5f;
constexpr float kSettleDelaySeconds = 0.5f;
constexpr float kFillSeconds = 0.15f;
constexpr float kPowerScale = 1.3f;
constexpr float kPowerSeconds = 0.5f;
}  // namespace

void HealthBarBehaviour::Init() {}

void HealthBarBehaviour::ChangeVisiblity(bool isVisible) {
    outline->SetEnabled(isVisible);
    fill->SetEnabled(isVisible);
    isActive = isVisible;
}

void HealthBarBehaviour::ChangePowerVisibility(bool isVisible) {
    fillPower->SetEnabled(isVisible);
    outlinePower->SetEnabled(isVisible);
}

// The label takes the raw number while the fill is clamped: 30 of 100 gives 0.3, and 130 of 100
// reads "130" on a full bar.
void HealthBarBehaviour::SetHealth(int health, int maxHealth, bool anim) {
    HealthText->text = std::to_string(health);
    isHealthColorActive = true;
    OutlineTween.Kill();
    FillTween.Kill();
    if (anim) OutlineTween = Game::Ui::RectScaleTo(outline, kSwellScale, kOutlineSeconds);
    // A maximum of 0 or less has no meaningful ratio (0 / 0 is not a number): show empty.
    const float ratio =
        maxHealth > 0 ? static_cast<float>(health) / static_cast<float>(maxHealth) : 0.0f;
    // The callback holds only a weak reference, so a pending tween neither keeps the bar alive nor
    // touches a destroyed one.
    std::weak_ptr<engine::Component> self = weak_from_this();
    FillTween = Game::Ui::FillAmountTo(fill, ratio, kFillSeconds).OnComplete([self, anim] {
        auto alive = self.lock();
        if (!alive || alive->IsDestroyed()) return;
        auto& bar = static_cast<HealthBarBehaviour&>(*alive);
        bar.isHealthColorActive = false;
        if (anim)
            bar.OutlineTween = Game::Ui::RectScaleTo(bar.outline, kRestScale, kOutlineSeconds)
                                   .SetDelay(kSettleDelaySeconds);
    });
}

void HealthBarBehaviour::SetPower(int) {
    Game::Ui::RectScaleTo(outlinePower, kPowerScale, kPowerSeconds);
}

void HealthBarBehaviour::AfterUpdate() {
    // Reads the fill amount as it moves, not its target, so the colour passes through the
    // gradient.
    if (isHealthColorActive) fill->color = gradient.Evaluate(fill->fillAmount);
}
