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
