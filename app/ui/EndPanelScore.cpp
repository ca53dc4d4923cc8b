/*
 * Shows a score climbing from 0 to its total and lights stars on the way. Enabled takes a snapshot
 * of the score and resets the count and stars, so the climb restarts each time the component is
 * enabled. Update then turns elapsed real time into a count, and Show writes it and lights the
 * stars it has reached.
 */
#include "app/ui/EndPanelScore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/play/DeliveryTally.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/tween/ObjectTweens.h"
#include "platform/ui/Ui.h"

namespace {
const engine::Vec3 kStarPunch{0.35f, 0.35f, 0.35f};
constexpr float kStarPunchSeconds = 0.35f;
}  // namespace

int EndPanelScore::StarsFor(int delivered, int target) const {
    // The first test also keeps a target of 0 out of the division below.
    if (target < 1 || delivered < target) return 0;
    const float margin = static_cast<float>(delivered) / static_cast<float>(target);
    // Each comparison adds 0 or 1. With marks 1.1 and 1.2, 210 of 185 is about 1.14 and earns 2.
    // Keep TwoStars at or below ThreeStars, or the second star lights at the third's mark.
    return 1 + (margin >= TwoStars) + (margin >= ThreeStars);
}

std::string EndPanelScore::CountText(int delivered, int target) {
    return std::to_string(delivered) + " / " + std::to_string(target);
}

engine::ui::Image* EndPanelScore::StarAt(int k) const {
    return k == 0 ? Star1 : (k == 1 ? Star2 : Star3);
}

void EndPanelScore::Enabled() {
    const LevelScore score = Delivered ? LastDelivery(engine()) : CurrentStageCount(engine());
    delivered_ = score.found ? score.delivered : 0;
    target_ = score.found ? score.target : 0;
    elapsed_ = 0;
    lit_ = 0;
    for (int k = 0; k < 3; ++k)
        if (engine::ui::Image* star = StarAt(k)) star->color = UnlitColor;
    Show(0);
    if (Delivered && score.found)
        engine::log::Info("Delivered " + CountText(delivered_, target_) + ", " +
                          std::to_string(StarsFor(delivered_, target_)) + " of 3 stars");
}

void EndPanelScore::Update() {
    if (shown_ >= delivered_) return;
    elapsed_ += engine::Time::realDelta();
    // A duration of 0 or less shows the total on the first update. Otherwise, 0.35 s of 0.7 s
    // gives t = 0.5, eased to 0.75, so a total of 200 shows 150.
    const float t = CountUpSeconds > 0 ? std::clamp(elapsed_ / CountUpSeconds, 0.0f, 1.0f) : 1.0f;
    // Eased out: quick at first, settling on the total.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    Show(static_cast<int>(std::lround(eased * static_cast<float>(delivered_))));
}

void EndPanelScore::Show(int count) {
    shown_ = std::min(count, delivered_);
    if (Count) Count->text = CountText(shown_, target_);
    // A star lights as the climbing count passes its mark, with a pop.
    const int stars = StarsFor(shown_, target_);
    // lit_ persists between frames, so a star pops once per climb, and one large step can light
    // several. An unassigned star still counts as lit.
    for (; lit_ < stars; ++lit_) {
        engine::ui::Image* star = StarAt(lit_);
        if (!star) continue;
        star->color = LitColor;
        engine::tween::PunchScale(&star->gameObject(), kStarPunch, kStarPunchSeconds, 3, 0.5f);
    }
}
