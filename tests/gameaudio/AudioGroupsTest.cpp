// Throttled sound groups: bursts of requests become one-shots at least 0.05 s of game time
// apart, at most 10 owed per group, each group on its own spacing, held while paused.
// Plays are counted through the source's one-shot notification.
#include <vector>

#include "app/audio/AudioGroups.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/gameaudio/GameAudioFixture.h"

namespace {

using namespace gameaudio;

class AudioGroupsTest : public GameAudioTest {
  protected:
    AudioGroupsTest() {
        engine::GameObject* object = engine.CreateGameObject("AudioGroups");
        source = object->AddComponent<engine::audio::AudioSource>();
        groups = object->AddComponent<AudioGroups>();
        groups->Source = source;
        groups->BreakBrick = breakClip;
        groups->Positive = positiveClip;
        // Clips are told apart by address, so the two tones must be separate objects. Whatever is
        // not the break clip lands in positives, stamped with the game time of the frame that
        // played it.
        played = source->oneShotStarted().Subscribe(
            [this](const engine::audio::Clip& clip, float scale) {
                EXPECT_EQ(scale, 1.0f);
                (&clip == breakClip.get() ? breaks : positives).push_back(engine.time().time);
            });
    }
    // Gaps between consecutive plays must be at least the spacing (and not much more).
    static void ExpectSpaced(const std::vector<double>& plays) {
        // With fewer than two plays there is no gap to check, so callers assert the number of
        // plays themselves.
        for (std::size_t i = 1; i < plays.size(); ++i) {
            const double gap = plays[i] - plays[i - 1];
            EXPECT_GE(gap, 0.05 - 1e-6) << "play " << i;
            // A play can only happen on a frame, so it may come up to one frame after its spacing
            // ends: 0.05 to about 0.067 s at 60 frames a second.
            EXPECT_LE(gap, 0.05 + kFrame + 1e-6) << "play " << i;
        }
    }

    std::shared_ptr<engine::audio::Clip> breakClip = Tone(0.3);
    std::shared_ptr<engine::audio::Clip> positiveClip = Tone(0.2);
    engine::audio::AudioSource* source = nullptr;
    AudioGroups* groups = nullptr;
    engine::Connection played;
    std::vector<double> breaks, positives;
};

TEST_F(AudioGroupsTest, FifteenRequestsInOneFrameGiveTenEvenlySpacedPlays) {
    for (int i = 0; i < 15; ++i) groups->PlayBrickBreak();  // before the first frame
    EXPECT_EQ(groups->countShot, 10);
    EXPECT_EQ(AudioGroups::singleton, nullptr) << "published on the first frame, not on wake";
    engine.Tick();
    EXPECT_EQ(AudioGroups::singleton, groups);
    ASSERT_EQ(breaks.size(), 1u) << "the first play comes on the first frame";
    // A play is taken off the count when its spacing is over, not when it starts. The request
    // below is therefore refused, and the burst ends at ten plays instead of eleven.
    EXPECT_EQ(groups->countShot, 10) << "the play whose spacing runs is still owed";
    groups->PlayBrickBreak();
    EXPECT_EQ(groups->countShot, 10) << "capped";

    Run(1.0);
    EXPECT_EQ(breaks.size(), 10u);
    EXPECT_TRUE(positives.empty());
    ExpectSpaced(breaks);
    // Ten plays have nine gaps, 0.45 s at exact spacing, which leaves room for three late frames
    // of 1/60 s over the whole burst.
    EXPECT_LE(breaks.back() - breaks.front(), 0.5) << "ten plays span about half a second";
    EXPECT_EQ(groups->countShot, 0);
}

TEST_F(AudioGroupsTest, ARequestWhileIdlePlaysAtTheNextCheck) {
    // Idle time must not build up credit or delay: the request that follows is played on the very
    // next frame.
    Run(0.5);
    groups->PlayMultiply();
    EXPECT_TRUE(positives.empty()) << "requests never play by themselves";
    const double asked = engine.time().time;
    engine.Tick();
    ASSERT_EQ(positives.size(), 1u);
    EXPECT_NEAR(positives[0], asked + kFrame, 1e-6);
    Run(1.0);
    EXPECT_EQ(positives.size(), 1u);
    EXPECT_EQ(groups->countShotPositive, 0);
}

TEST_F(AudioGroupsTest, ARequestDuringTheLastSpacingPlaysRightAfterIt) {
    engine.Tick();
    groups->PlayBrickBreak();
    engine.Tick();
    ASSERT_EQ(breaks.size(), 1u);
    engine.Tick();  // inside the 0.05 s after the only owed play
    groups->PlayBrickBreak();
    // The play already heard is still owed during its spacing, so the new request makes two. The
    // second play then comes three frames after the first.
    EXPECT_EQ(groups->countShot, 2);
    Run(1.0);
    ASSERT_EQ(breaks.size(), 2u);
    EXPECT_NEAR(breaks[1] - breaks[0], 0.05, 1e-6) << "on the first frame the wait is over";
}

TEST_F(AudioGroupsTest, TheTwoGroupsKeepTheirOwnSpacing) {
    engine.Tick();
    for (int i = 0; i < 3; ++i) groups->PlayBrickBreak();
    engine.Tick();
    // This extra frame separates the groups. The break plays one frame earlier and the positive
    // sound one frame later, two frames apart, while the next break is not due until the third.
    engine.Tick();
    for (int i = 0; i < 2; ++i) groups->PlayMultiply();
    Run(1.0);
    ASSERT_EQ(breaks.size(), 3u);
    ASSERT_EQ(positives.size(), 2u);
    ExpectSpaced(breaks);
    ExpectSpaced(positives);
    EXPECT_NEAR(positives[0] - breaks[0], 2 * kFrame, 1e-6)
        << "it plays while the break group waits out its spacing";
}

TEST_F(AudioGroupsTest, BothGroupsCalledTogetherPlayAtOnce) {
    engine.Tick();
    groups->PlayBrickBreak();
    groups->PlayMultiply();
    engine.Tick();
    ASSERT_EQ(breaks.size(), 1u);
    ASSERT_EQ(positives.size(), 1u);
    // Exact equality holds because both stamps read the time of the same frame.
    EXPECT_EQ(breaks[0], positives[0]);
    EXPECT_EQ(engine::audio::ActiveVoiceCount(), 2) << "the one-shots overlap on one source";
}

TEST_F(AudioGroupsTest, PausedGameTimeHoldsThePendingPlays) {
    engine.Tick();
    for (int i = 0; i < 5; ++i) groups->PlayBrickBreak();
    engine.Tick();
    ASSERT_EQ(breaks.size(), 1u);
    engine::Time::SetTimeScale(0.0f);
    Run(1.0);
    EXPECT_EQ(breaks.size(), 1u);
    // Four plays are still to come, and the first stays counted because its spacing stands still
    // with game time.
    EXPECT_EQ(groups->countShot, 5);
    engine::Time::SetTimeScale(1.0f);
    Run(1.0);
    EXPECT_EQ(breaks.size(), 5u);
    // The stamps are in game time, so the paused second does not show up as a gap between the
    // first two plays.
    ExpectSpaced(breaks);
    EXPECT_EQ(groups->countShot, 0);
}

}  // namespace
