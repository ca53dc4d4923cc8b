/*
 * Checks the pure curve functions behind the tweens, with no manager or time stepping involved.
 * Evaluate maps progress to an eased fraction, and PunchCurve maps it to a signed swing that
 * begins and ends at zero. Tables of hand-derived samples pin the shapes within 1e-5, while
 * separate tests cover exact end points, overshoot and the sign of the swing.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/tween/Tween.h"

namespace {
using engine::tween::Ease;
using engine::tween::Evaluate;
using engine::tween::PunchCurve;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, CurvesAtSamplePoints) {
    // Expected values come from the closed forms. OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::Linear, 0.75f, 0.75f},
        {Ease::InQuad, 0.25f, 0.0625f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        // Progress outside 0..1 is clamped.
        {Ease::OutQuad, -1.0f, 0.0f},
        {Ease::OutBack, 2.0f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << int(c.ease) << " at t=" << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // Relies on the enumerators being contiguous from 0 with OutElastic last; one added after it
    // would not be covered.
    for (int e = 0; e <= int(Ease::OutElastic); ++e) {
        EXPECT_EQ(Evaluate(Ease(e), 0.0f), 0.0f) << "ease " << e;
        // Compared exactly, not within a tolerance, so that a finished tween can land on its
        // target without a rounding error.
        EXPECT_EQ(Evaluate(Ease(e), 1.0f), 1.0f) << "ease " << e;
    }
}

TEST(Ease, OutBackAndOutElasticOvershoot) {
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.2f), 1.0f);
}

struct PunchCase {
    float t;
    int vibrato;
    float elasticity;
    float expected;
};

TEST(PunchCurve, FollowsTheDocumentedSwings) {
    const float s45 = std::sin(std::numbers::pi_v<float> / 4);
    // Each oscillation takes 1/vibrato of the time, and its out swing 1/(1 + elasticity) of that.
    // With vibrato 2 and elasticity 1, the second oscillation starts at 0.5, peaks at 0.625 and
    // bottoms out at 0.875, both at half height.
    const PunchCase cases[] = {
        // One outward swing: sin(pi t).
        {0.0f, 1, 0.0f, 0.0f},
        {0.25f, 1, 0.0f, s45},
        {0.5f, 1, 0.0f, 1.0f},
        {0.75f, 1, 0.0f, s45},
        {1.0f, 1, 0.0f, 0.0f},
        // Elasticity 1: out in the first half, as far back past the start in the second.
        {0.25f, 1, 1.0f, 1.0f},
        {0.5f, 1, 1.0f, 0.0f},
        {0.75f, 1, 1.0f, -1.0f},
        // Elasticity 0.5: the out swing takes 2/3 of the time, the back swing reaches -0.5.
        {1.0f / 3, 1, 0.5f, 1.0f},
        {5.0f / 6, 1, 0.5f, -0.5f},
        // Two oscillations: the second reaches half as far.
        {0.25f, 2, 0.0f, 1.0f},
        {0.75f, 2, 0.0f, 0.5f},
        {0.625f, 2, 1.0f, 0.5f},
        {0.875f, 2, 1.0f, -0.5f},
        // Vibrato below 1 counts as 1; elasticity is clamped to 0..1.
        {0.5f, 0, 0.0f, 1.0f},
        {0.75f, 1, 3.0f, -1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PunchCurve(c.t, c.vibrato, c.elasticity), c.expected, 1e-5f)
            << "t=" << c.t << " vibrato=" << c.vibrato << " elasticity=" << c.elasticity;
}

TEST(PunchCurve, WithoutElasticityNeverSwingsPastTheStart) {
    // At five oscillations a step of 0.01 still gives about 20 samples per swing.
    for (int vibrato = 1; vibrato <= 5; ++vibrato)
        for (float t = 0.0f; t <= 1.0f; t += 0.01f) EXPECT_GE(PunchCurve(t, vibrato, 0.0f), 0.0f);
}

}  // namespace
