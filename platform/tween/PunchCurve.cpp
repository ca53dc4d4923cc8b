// The punch offset curve; its shape is documented at PunchCurve in Tween.h.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/tween/Tween.h"

namespace engine::tween {

float PunchCurve(float t, int vibrato, float elasticity) {
    t = std::clamp(t, 0.0f, 1.0f);
    // With elasticity 0, t = 1 would otherwise reach the last line and divide 0 by 0.
    if (t >= 1.0f) return 0.0f;
    const int oscillations = std::max(vibrato, 1);
    const float back = std::clamp(elasticity, 0.0f, 1.0f);

    const float scaled = t * static_cast<float>(oscillations);
    // Capped at the last oscillation, so reach never falls below 1 / oscillations.
    const float index = std::min(std::floor(scaled), static_cast<float>(oscillations - 1));
    const float phase = scaled - index;  // 0..1 within this oscillation
    const float reach =
        (static_cast<float>(oscillations) - index) / static_cast<float>(oscillations);

    constexpr float kPi = std::numbers::pi_v<float>;
    // With vibrato 2, elasticity 0.5 and t = 0.75, index is 1, phase 0.5, reach 0.5 and outShare
    // 2/3, giving 0.5 * sin(0.75 pi), about 0.354.
    const float outShare = 1.0f / (1.0f + back);
    if (phase < outShare) return reach * std::sin(kPi * phase / outShare);
    return -back * reach * std::sin(kPi * (phase - outShare) / (1.0f - outShare));
}

}  // namespace engine::tween
