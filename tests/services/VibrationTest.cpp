// Haptic pulses as vibration patterns, as the browser's navigator.vibrate plays them.
#include <gtest/gtest.h>

#include "platform/haptics/Vibration.h"

using namespace engine;

// Every pulse buzzes (none is silently empty), ends on a buzz (a trailing pause is lost
// time), and stays a tap, not a rumble: the taps the buttons play are one short buzz.
TEST(Vibration, EveryPulseVibratesBriefly) {
    using P = haptics::Pulse;
    for (P p : {P::Selection, P::Success, P::Warning, P::Failure, P::LightImpact, P::MediumImpact,
                P::HeavyImpact, P::RigidImpact, P::SoftImpact}) {
        const haptics::VibrationPattern v = haptics::PatternFor(p);
        SCOPED_TRACE(haptics::PulseName(p));
        ASSERT_GE(v.count, 1);
        ASSERT_LE(v.count, static_cast<int>(v.ms.size()));
        EXPECT_EQ(v.count % 2, 1);
        int total = 0;
        for (int i = 0; i < v.count; ++i) {
            EXPECT_GT(v.ms[i], 0);
            total += v.ms[i];
        }
        EXPECT_LE(total, 150);
    }
    EXPECT_EQ(haptics::PatternFor(P::SoftImpact).count, 1);
    EXPECT_LE(haptics::PatternFor(P::SoftImpact).ms[0], 20);
    EXPECT_EQ(haptics::PatternFor(P::Success).count, 3);
}

// The moments' patterns are felt apart from every pulse and from each other: more buzzes
// than any pulse has, still over within a third of a second.
TEST(Vibration, TheMomentsHavePatternsOfTheirOwn) {
    using haptics::Pattern;
    const haptics::VibrationPattern success = haptics::PatternFor(haptics::Pulse::Success);
    const haptics::VibrationPattern brk = haptics::PatternFor(Pattern::Break);
    const haptics::VibrationPattern win = haptics::PatternFor(Pattern::Win);
    for (const auto& v : {brk, win}) {
        ASSERT_GE(v.count, 3);
        EXPECT_EQ(v.count % 2, 1) << "ends on a buzz";
        int total = 0;
        for (int i = 0; i < v.count; ++i) total += v.ms[i];
        EXPECT_LE(total, 350);
    }
    EXPECT_GT(brk.ms[0], success.ms[0]) << "the break knocks harder than a collision";
    EXPECT_GT(win.count, brk.count);
}
