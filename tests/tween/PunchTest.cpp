// Punch tweens swing out from their start and settle back on it exactly.
#include <gtest/gtest.h>

#include "platform/tween/Tween.h"
#include "tests/tween/Probe.h"

namespace {
using namespace engine::tween;

// Drives punches through a TweenManager by hand: Probe supplies the getter and setter and counts
// their calls, and Update moves time on by a chosen step. The offset is checked at fractions of
// the duration where it is easily worked out, such as the peak halfway through a swing without
// elasticity. Other cases cover killing, restarting and looping, where what matters is which value
// the punch took as its start.
constexpr glm::vec3 kRest{1.0f, 1.0f, 1.0f};
constexpr glm::vec3 kPunch{0.4f, 0.2f, 0.2f};

void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(Punch, OneSwingReachesThePunchAtMidDurationAndEndsExactlyAtTheStart) {
    TweenManager tweens;
    Probe<glm::vec3> scale{.value = kRest};
    int completions = 0;
    tweens.Punch(scale.Get(), scale.Set(), kPunch, 0.2f, 1, 0.0f).OnComplete([&] {
        ++completions;
    });

    // Nineteen steps of 0.01 s stop just short of the 0.2 s duration, so the twentieth, after the
    // loop, must both restore the start and complete.
    for (int frame = 1; frame < 20; ++frame) {
        tweens.Update(0.01f);
        // Elasticity 0: always between the start and start + punch.
        EXPECT_GE(scale.value.x, kRest.x) << "frame " << frame;
        // The small margin allows for rounding at the peak; the lower bound has none, so a dip
        // below rest fails.
        EXPECT_LE(scale.value.x, kRest.x + kPunch.x + 1e-6f) << "frame " << frame;
        if (frame == 10) ExpectNear(scale.value, kRest + kPunch);
        // Frame 5 is 0.05 s of 0.2 s, a quarter of the way, hence 0.25 passed to PunchCurve.
        if (frame == 5) ExpectNear(scale.value, kRest + kPunch * PunchCurve(0.25f, 1, 0.0f));
    }
    EXPECT_EQ(completions, 0);
    tweens.Update(0.01f);
    EXPECT_EQ(scale.value, kRest);
    EXPECT_EQ(completions, 1);
}

TEST(Punch, ElasticitySwingsBackPastTheStart) {
    TweenManager tweens;
    Probe<float> v;
    tweens.Punch(v.Get(), v.Set(), 2.0f, 1.0f, 1, 1.0f);
    // With elasticity 1 a single swing is a full wave: +2 at a quarter, -2 at three quarters, and
    // 0 at the end.
    tweens.Update(0.25f);
    EXPECT_NEAR(v.value, 2.0f, 1e-5f);
    tweens.Update(0.5f);
    EXPECT_NEAR(v.value, -2.0f, 1e-5f);
    tweens.Update(0.25f);
    EXPECT_EQ(v.value, 0.0f);
}

TEST(Punch, KilledMidwayLeavesTheValueWhereItIs) {
    TweenManager tweens;
    Probe<glm::vec3> scale{.value = kRest};
    const TweenHandle h = tweens.Punch(scale.Get(), scale.Set(), kPunch, 0.2f, 1, 0.0f);
    tweens.Update(0.1f);
    h.Kill();
    RunFrames(tweens, 10, 0.1f);
    ExpectNear(scale.value, kRest + kPunch);
    // The one set comes from the Update before the kill, which landed on the peak at half of 0.2
    // s.
    EXPECT_EQ(scale.sets, 1);
}

TEST(Punch, KilledAndRestartedFromRestDoesNotStack) {
    // The pulse of a label: kill the running punch, reset to rest, punch again.
    TweenManager tweens;
    Probe<glm::vec3> scale{.value = kRest};
    TweenHandle pulse;
    auto Pulse = [&] {
        pulse.Kill();
        // Without this reset the new punch would take the half-swung value as its start, and the
        // label would settle too large.
        scale.value = kRest;
        pulse = tweens.Punch(scale.Get(), scale.Set(), kPunch, 0.2f, 1, 0.0f);
    };
    Pulse();
    tweens.Update(0.05f);
    // A quarter into the first punch, so the value is off rest when the second begins.
    Pulse();
    tweens.Update(0.1f);
    ExpectNear(scale.value, kRest + kPunch);
    tweens.Update(0.1f);
    EXPECT_EQ(scale.value, kRest);
}

TEST(Punch, EndlessLoopsRepeatTheSameCycleFromTheFirstStart) {
    TweenManager tweens;
    Probe<glm::vec3> scale{.value = kRest};
    int completions = 0;
    tweens.Punch(scale.Get(), scale.Set(), glm::vec3(0.2f), 2.5f, 1, 0.0f)
        .SetLoops(-1)
        .OnComplete([&] { ++completions; });
    for (int cycle = 0; cycle < 4; ++cycle) {
        tweens.Update(1.25f);
        ExpectNear(scale.value, kRest + glm::vec3(0.2f));
        tweens.Update(1.25f);
        ExpectNear(scale.value, kRest);
    }
    EXPECT_EQ(completions, 0);
    // One read over four cycles: later cycles reuse the first start, so rounding left in the value
    // cannot build up.
    EXPECT_EQ(scale.gets, 1);
}

}  // namespace
