// Curve evaluation on its own: step, linear, jumps and the smooth mode's shape.
#include <gtest/gtest.h>

#include "tests/anim/AnimFixture.h"

namespace animtest {
namespace {

TEST(Curve, EvaluatesEachModeAtGivenTimes) {
    const Curve ramp = MakeCurve("", "position.x", {{0, 0}, {1, 10}});
    const Curve stairs = MakeCurve("", "position.x", {{0, 0}, {1, 10}, {2, 5}});
    const Curve jump = MakeCurve("", "position.x", {{0, 0}, {1, 10}, {1, -10}, {2, -20}});
    struct Case {
        const Curve* curve;
        Interpolation mode;
        float time;
        float expected;
    };
    const Case cases[] = {
        {&ramp, Interpolation::Linear, -1.0f, 0},  // before the first key
        {&ramp, Interpolation::Linear, 0.0f, 0},
        {&ramp, Interpolation::Linear, 0.25f, 2.5f},
        {&ramp, Interpolation::Linear, 1.0f, 10},
        {&ramp, Interpolation::Linear, 3.0f, 10},  // after the last key
        {&stairs, Interpolation::Step, 0.99f, 0},
        {&stairs, Interpolation::Step, 1.0f, 10},
        {&stairs, Interpolation::Step, 1.5f, 10},
        {&stairs, Interpolation::Step, 2.0f, 5},
        {&jump, Interpolation::Linear, 0.5f, 5},  // two keys at one time: a jump
        {&jump, Interpolation::Linear, 1.0f, -10},
        {&jump, Interpolation::Linear, 1.5f, -15},
        {&ramp, Interpolation::Smooth, 0.5f, 5},  // two keys: ease in and out
        {&ramp, Interpolation::Smooth, 0.25f, 1.5625f},
        {&ramp, Interpolation::Smooth, 0.75f, 8.4375f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EvaluateCurve(*c.curve, c.mode, c.time), c.expected, 1e-5)
            << "mode " << int(c.mode) << " at " << c.time;
}

TEST(Curve, SmoothStaysBetweenNeighbouringKeys) {
    // A rise to a near-flat shoulder and a fall: a plain cubic spline overshoots past 10.5.
    const Curve c =
        MakeCurve("", "position.x", {{0, 0}, {1, 10}, {2, 10.5f}, {3, 0}}, Interpolation::Smooth);
    float previous = 0;
    for (int i = 0; i <= 200; ++i) {
        const float t = 2.0f * i / 200;
        const float v = EvaluateCurve(c, t);
        EXPECT_GE(v, previous - 1e-5f) << "not monotone at " << t;
        EXPECT_LE(v, 10.5f + 1e-5f) << "overshoots at " << t;
        previous = v;
    }
    EXPECT_NEAR(EvaluateCurve(c, 1.0f), 10, 1e-5);  // passes through its keys
    EXPECT_NEAR(EvaluateCurve(c, 3.0f), 0, 1e-5);
}

}  // namespace
}  // namespace animtest
