// Decibels, group chains and exposed parameters, and the gain a source ends up with.
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"

namespace audio = engine::audio;

namespace {

// The gain is 10^(dB / 20): -20 dB gives 0.1 and 20 dB gives 10. From -80 dB down it is cut to 0,
// where the formula alone would give 0.0001.
TEST(Decibels, ConvertToLinearGain) {
    struct Case {
        float dB, gain;
    } cases[] = {
        {-200.0f, 0.0f},  {-80.0f, 0.0f}, {-60.0f, 0.001f}, {-20.0f, 0.1f},
        {-6.0f, 0.5012f}, {0.0f, 1.0f},   {6.0f, 1.9953f},  {20.0f, 10.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(audio::DecibelsToGain(c.dB), c.gain, 1e-4f) << c.dB << " dB";
    }
    // Compared exactly, because the loop's tolerance is as large as the 0.0001 that an uncut -80
    // dB would give.
    EXPECT_EQ(audio::DecibelsToGain(-80.0f), 0.0f) << "the floor is true silence";
}

// The game's layout: Master above Music and Effects, each with its own parameter.
struct GameMixer {
    // Members are initialised in the order they are declared. The mixer has to come first because
    // AddGroup is called on it, and master has to precede the two groups that take it as their
    // parent.
    audio::Mixer mixer;
    std::shared_ptr<audio::MixerGroup> master = mixer.AddGroup("Master");
    std::shared_ptr<audio::MixerGroup> music = mixer.AddGroup("Music", master);
    std::shared_ptr<audio::MixerGroup> effects = mixer.AddGroup("Effects", master);
    GameMixer() {
        mixer.ExposeVolume(*master, "masterVol");
        mixer.ExposeVolume(*music, "backgroundMasterVol");
        mixer.ExposeVolume(*effects, "effectsMasterVol");
    }
};

TEST(Mixer, GroupGainIsTheProductAlongItsParents) {
    GameMixer m;
    EXPECT_FLOAT_EQ(m.music->Gain(), 1.0f);

    ASSERT_TRUE(m.mixer.SetFloat("masterVol", -6.0f));
    ASSERT_TRUE(m.mixer.SetFloat("backgroundMasterVol", 6.0f));
    // 0.501 * 1.995 is 1 within the tolerance. Effects has no change of its own and shows the
    // master's 0.501 alone.
    EXPECT_NEAR(m.music->Gain(), 1.0f, 1e-3f) << "+6 dB under -6 dB cancels";
    EXPECT_NEAR(m.effects->Gain(), 0.501f, 1e-3f);
    EXPECT_NEAR(m.master->Gain(), 0.501f, 1e-3f);

    ASSERT_TRUE(m.mixer.SetFloat("masterVol", -80.0f));
    EXPECT_EQ(m.music->Gain(), 0.0f) << "a silent parent silences its children";
    EXPECT_EQ(m.effects->Gain(), 0.0f);
}

TEST(Mixer, ParametersReadBackAndUnknownOnesChangeNothing) {
    GameMixer m;
    // 123 stands for "not written": a successful read replaces it with the parameter's starting 0
    // dB, and the failed read further down has to leave it as it is.
    float dB = 123.0f;
    EXPECT_TRUE(m.mixer.GetFloat("effectsMasterVol", &dB));
    EXPECT_EQ(dB, 0.0f);
    EXPECT_TRUE(m.mixer.SetFloat("effectsMasterVol", -80.0f));
    EXPECT_TRUE(m.mixer.GetFloat("effectsMasterVol", &dB));
    EXPECT_EQ(dB, -80.0f);
    EXPECT_EQ(m.effects->VolumeDecibels(), -80.0f);

    dB = 123.0f;
    EXPECT_FALSE(m.mixer.SetFloat("nope", 3.0f));
    EXPECT_FALSE(m.mixer.GetFloat("nope", &dB));
    EXPECT_EQ(dB, 123.0f);
    EXPECT_EQ(m.master->VolumeDecibels(), 0.0f);
}

// Group names and parameter names are unique within a mixer, and a parent or an exposed group has
// to belong to that same mixer. Breaking any of these throws std::invalid_argument.
TEST(Mixer, RefusesDuplicatesAndForeignGroups) {
    GameMixer m;
    audio::Mixer other;
    auto stranger = other.AddGroup("Stranger");
    EXPECT_THROW(m.mixer.AddGroup("Music"), std::invalid_argument);
    EXPECT_THROW(m.mixer.AddGroup("Child", stranger), std::invalid_argument);
    EXPECT_THROW(m.mixer.ExposeVolume(*stranger, "x"), std::invalid_argument);
    EXPECT_THROW(m.mixer.ExposeVolume(*m.music, "masterVol"), std::invalid_argument);

    EXPECT_EQ(m.mixer.FindGroup("Effects"), m.effects);
    EXPECT_EQ(m.mixer.FindGroup("Stranger"), nullptr);
    EXPECT_EQ(m.effects->Owner(), &m.mixer);
    EXPECT_EQ(m.effects->Parent(), m.master.get());
}

TEST(SourceGain, IsVolumeTimesGroupChainTimesListener) {
    GameMixer m;
    audio::Source source;
    source.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(source.AppliedGain(), 0.5f) << "no group: straight to the listener";

    source.SetOutput(m.music);
    m.mixer.SetFloat("backgroundMasterVol", 6.0f);
    m.mixer.SetFloat("masterVol", -20.0f);
    audio::SetListenerVolume(0.25f);
    // 0.5 * 1.9953 * 0.1 * 0.25 is about 0.0249: volume, music at +6 dB, master at -20 dB,
    // listener.
    EXPECT_NEAR(source.AppliedGain(), 0.5f * 1.9953f * 0.1f * 0.25f, 1e-4f);

    audio::SetListenerVolume(7.0f);
    EXPECT_EQ(audio::ListenerVolume(), 1.0f) << "clamped";
    source.SetVolume(3.0f);
    EXPECT_EQ(source.Volume(), 1.0f) << "clamped";
    // The listener's volume belongs to the process and not to this test, so it goes back to full
    // for the next one.
    audio::SetListenerVolume(1.0f);
}

}  // namespace
