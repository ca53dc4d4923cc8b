// The settings panel and its switches: the stored record applied on the first frame, every
// toggle applied to the listener volume or the haptics switch and saved at once.
#include "platform/core/Time.h"
#include "tests/flow/FlowFixture.h"

namespace {

using engine::haptics::Pulse;
using flow_test::FlowTest;

struct StoredSwitches {
    bool music;
    bool vibration;
};

class StoredSettingsTest : public FlowTest, public ::testing::WithParamInterface<StoredSwitches> {};

TEST_P(StoredSettingsTest, AreAppliedFromTheFirstFrameOfTheLevel) {
    const StoredSwitches c = GetParam();
    // Loads the opening scene by hand instead of calling StartGame, because the record must be
    // changed before the game scene's first frame reads it.
    ASSERT_NE(engine.LoadSceneNow("Opening"), nullptr);
    Config().Music = c.music;
    Config().Vibration = c.vibration;
    UserData().Save();
    // The start event gains its subscriber in the screen flow's first frame, so the checks below
    // see the earliest state in which the record can have been applied.
    TickUntil([&] {
        return Ui() && Ui()->GameManager && Ui()->GameManager->OnGameStart().HasSubscribers();
    });

    EXPECT_EQ(engine::audio::ListenerVolume(), c.music ? 1.0f : 0.0f);
    EXPECT_EQ(ImageOf("SoundOn")->enabled(), c.music);
    EXPECT_EQ(ImageOf("SoundOff")->enabled(), !c.music);
    EXPECT_EQ(engine::haptics::HapticsActive(engine), c.vibration);
    EXPECT_EQ(ImageOf("VibrationOn")->enabled(), c.vibration);
    EXPECT_EQ(ImageOf("VibrationOff")->enabled(), !c.vibration);

    // A click plays its sound and raises its event either way; its pulse needs vibration.
    Game()->StartMatch();
    Tap("SettingsButton");
    EXPECT_TRUE(Shown("SettingsPanel"));
    EXPECT_TRUE(Game::Audio::AudioManager::Singleton->IsPlaying(Game::Audio::AudioType::Button));
    EXPECT_EQ(Pulses(Pulse::SoftImpact), c.vibration ? 1 : 0);
}

// All four combinations are run, which shows that neither switch affects the other.
INSTANTIATE_TEST_SUITE_P(Records, StoredSettingsTest,
                         ::testing::Values(StoredSwitches{true, true}, StoredSwitches{false, true},
                                           StoredSwitches{true, false},
                                           StoredSwitches{false, false}));

// Each test begins with a running match, the settings panel open, the game paused and one click
// pulse already played.
class SettingsPanelTest : public FlowTest {
  protected:
    void SetUp() override {
        StartGame();
        Game()->StartMatch();
        Tap("SettingsButton");
    }
};

TEST_F(SettingsPanelTest, OpeningPausesTheLevelAndClosingResumesIt) {
    EXPECT_TRUE(Shown("SettingsPanel"));
    EXPECT_FALSE(Shown("InGamePanel"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    // This tap works at time scale 0, so input and the panel's buttons must not depend on game
    // time.
    Tap("CloseSettingsButton");
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_TRUE(Shown("InGamePanel"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(SettingsPanelTest, SoundSwitchSetsTheListenerVolumeAndIsSavedOnEveryToggle) {
    Tap("SoundButton");
    EXPECT_EQ(engine::audio::ListenerVolume(), 0.0f);
    EXPECT_FALSE(Config().Music);
    // Config() is the record in memory, while SavedRecord() reads the file afresh. Checking both
    // shows that the toggle itself saves, without waiting for the panel to close.
    EXPECT_FALSE(SavedRecord().User_Config->Music);
    EXPECT_FALSE(ImageOf("SoundOn")->enabled());
    EXPECT_TRUE(ImageOf("SoundOff")->enabled());

    Tap("SoundButton");
    EXPECT_EQ(engine::audio::ListenerVolume(), 1.0f);
    EXPECT_TRUE(Config().Music);
    EXPECT_TRUE(SavedRecord().User_Config->Music);
    EXPECT_TRUE(ImageOf("SoundOn")->enabled());
    EXPECT_FALSE(ImageOf("SoundOff")->enabled());
}

TEST_F(SettingsPanelTest, VibrationSwitchTurnsTheHapticsOffAndOnAndIsSaved) {
    ASSERT_EQ(Pulses(Pulse::SoftImpact), 1) << "the settings button's own click";
    // Taps further apart than the spacing of one pulse repeated.
    const auto pause = [&] {
        // The division is cut to whole frames and one is added, so the wait is longer than the
        // spacing: 0.055 s would be 3.3 frames, giving 3 + 1 = 4. The game is paused meanwhile, so
        // the spacing has to run on at time scale 0.
        Tick(static_cast<int>(engine::haptics::kRepeatSpacing / flow_test::kFrame) + 1);
    };

    pause();
    Tap("VibrationButton");  // its pulse fires before the switch turns off
    EXPECT_EQ(Pulses(Pulse::SoftImpact), 2);
    EXPECT_FALSE(engine::haptics::HapticsActive(engine));
    EXPECT_FALSE(Config().Vibration);
    EXPECT_FALSE(SavedRecord().User_Config->Vibration);
    EXPECT_FALSE(ImageOf("VibrationOn")->enabled());
    EXPECT_TRUE(ImageOf("VibrationOff")->enabled());

    pause();
    Tap("VibrationButton");  // dropped: haptics were off when it was clicked
    EXPECT_EQ(Pulses(Pulse::SoftImpact), 2);
    EXPECT_TRUE(engine::haptics::HapticsActive(engine));
    EXPECT_TRUE(SavedRecord().User_Config->Vibration);
    EXPECT_TRUE(ImageOf("VibrationOn")->enabled());

    pause();
    Tap("CloseSettingsButton");
    // A third pulse shows that the haptics really play again, not just that the switch says so.
    EXPECT_EQ(Pulses(Pulse::SoftImpact), 3);
}

TEST_F(SettingsPanelTest, SwitchesCarryOverToTheNextLoadOfTheGameScene) {
    Tap("SoundButton");
    Tap("VibrationButton");
    // Closing the panel first brings back the in-game panel and ends the pause, so the retry
    // starts from a running match.
    Tap("CloseSettingsButton");
    const int before = Game()->Id();
    Tap("RetryButton");
    // A new id alone is not enough: the switches are applied in the new scene's first frame, so
    // the wait also asks for the start event's subscriber.
    TickUntil([&] {
        return Game() && Game()->Id() != before && Ui()->GameManager &&
               Ui()->GameManager->OnGameStart().HasSubscribers();
    });
    EXPECT_EQ(engine::audio::ListenerVolume(), 0.0f);
    // The images are new objects in the reloaded scene, so their state must come from the record
    // and not from the earlier taps.
    EXPECT_TRUE(ImageOf("SoundOff")->enabled());
    EXPECT_FALSE(engine::haptics::HapticsActive(engine));
    EXPECT_TRUE(ImageOf("VibrationOff")->enabled());
}

}  // namespace
