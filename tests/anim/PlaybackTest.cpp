// Playback time: speed, the enable switch, the update mode and the end of a clip.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "tests/anim/AnimFixture.h"

namespace animtest {
namespace {

// Checks how an animator's clip time follows the engine's frames, mostly with a ramp that shows
// the time as a position. A frame at normal speed adds 0.125 s and moves x by 1, so time and pose
// can be checked against each other. Each test sets up its animator, runs a number of frames and
// compares the exact result, so the expected numbers depend on the fixture's frame length.
// FrameProbe adds samples from inside the frame to show where the animation stage falls.
struct PlaybackTest : AnimTest {
    GameObject* root = engine.CreateGameObject("Root");
    // x runs 0 -> 8 over one second, so x is 8 x the clip time.
    AnimatorController Ramp(float stateSpeed = 1) {
        // The clip does not loop and the state has no next, so x stops at 8 after one second.
        return {
            {MakeState("Ramp", MakeClip(1, false, {MakeCurve("", "position.x", {{0, 0}, {1, 8}})}),
                       "", stateSpeed)}};
    }
    float X() const { return root->transform().LocalPosition().x; }
};

// Sees the animator before and after the animation stage of each frame.
struct FrameProbe : Component {
    // Must be set before the first tick, since both callbacks use it unchecked.
    Animator* animator = nullptr;
    std::vector<float> inUpdate, inLateUpdate;
    void Update() override { inUpdate.push_back(animator->StateTime()); }
    void AfterUpdate() override { inLateUpdate.push_back(animator->StateTime()); }
};

TEST_F(PlaybackTest, AnimationRunsAfterUpdateAndRoutinesAndBeforeLateUpdate) {
    Animator* a = MakeAnimator(root, Ramp());
    auto* probe = root->AddComponent<FrameProbe>();
    probe->animator = a;
    Ticks(2);
    // Frame one reads 0 and then 0.125, frame two 0.125 and then 0.25: Update still sees the time
    // the previous frame left.
    EXPECT_EQ(probe->inUpdate, (std::vector<float>{0, kFrame}));
    EXPECT_EQ(probe->inLateUpdate, (std::vector<float>{kFrame, 2 * kFrame}));

    // A trigger set by a routine is taken in the same frame.
    AnimatorController c = Ramp();
    c.states.push_back(MakeState("Other", MakeClip(1, false, {})));
    c.anyState = {{"Go", "Other"}};
    a->SetController(c);
    // The animator is a parameter, not a capture: a coroutine copies its parameters into its own
    // frame, while captures would die with this temporary lambda at the end of the statement.
    probe->StartRoutine([](Animator* target) -> Routine {
        co_await NextFrame{};
        target->SetTrigger("Go");
    }(a));
    Ticks(1);
    EXPECT_TRUE(a->IsInState("Other"));
    // The new state plays the whole frame in which its trigger was taken.
    EXPECT_FLOAT_EQ(a->StateTime(), kFrame);
}

TEST_F(PlaybackTest, SpeedZeroFreezesExactlyAndALaterSpeedPlaysOn) {
    Animator* a = MakeAnimator(root, Ramp());
    Ticks(2);
    a->SetSpeed(0);
    // Read after the pose at 0.25 s was applied, so any later write to the transform would show.
    const unsigned version = root->transform().Version();
    Ticks(5);
    EXPECT_FLOAT_EQ(a->StateTime(), 0.25f);
    EXPECT_FLOAT_EQ(X(), 2);
    EXPECT_EQ(root->transform().Version(), version) << "a held pose is not rewritten";
    a->SetSpeed(1);
    Ticks(1);
    // One frame on from 0.25 s: the five frozen frames are not caught up.
    EXPECT_FLOAT_EQ(a->StateTime(), 0.375f);
    EXPECT_FLOAT_EQ(X(), 3);
}

TEST_F(PlaybackTest, SpeedsMultiply) {
    struct Case {
        float animatorSpeed;
        float stateSpeed;
        float expectedTimeAfterFourFrames;
    };
    // Four frames are 0.5 s, so 1.5 x 1 gives 0.75 and 2 x 0.5 gives 0.5. A negative speed does
    // not play backwards; the time stays at 0.
    const Case cases[] = {{1.5f, 1, 0.75f}, {1, 1.5f, 0.75f}, {2, 0.5f, 0.5f}, {-1, 1, 0}};
    for (const Case& c : cases) {
        GameObject* o = engine.CreateGameObject("Case");
        Animator* a = MakeAnimator(o, Ramp(c.stateSpeed));
        a->SetSpeed(c.animatorSpeed);
        Ticks(4);
        EXPECT_FLOAT_EQ(a->StateTime(), c.expectedTimeAfterFourFrames)
            << "speed " << c.animatorSpeed << " x " << c.stateSpeed;
        EXPECT_FLOAT_EQ(o->transform().LocalPosition().x, 8 * c.expectedTimeAfterFourFrames);
        engine.DestroyImmediate(o);
    }
}

TEST_F(PlaybackTest, ADisabledAnimatorNeitherPlaysNorPosesAndResumesWhereItStood) {
    Animator* a = MakeAnimator(root, Ramp());
    Ticks(2);
    a->SetEnabled(false);
    // Moved away from the animated x of 2, so that a single evaluation while disabled would be
    // noticed.
    root->transform().SetLocalPosition(Vec3(-5, 0, 0));
    Ticks(3);
    EXPECT_FLOAT_EQ(a->StateTime(), 0.25f);
    EXPECT_FLOAT_EQ(X(), -5) << "no evaluation while disabled";
    // Called directly, without the animation system, which no longer lists this animator.
    a->Advance(1.0f);
    EXPECT_FLOAT_EQ(a->StateTime(), 0.25f) << "Advance itself respects the switch";
    EXPECT_EQ(engine.GetSystem<AnimationSystem>()->AnimatorCount(), 0u);

    a->SetEnabled(true);
    Ticks(1);
    EXPECT_FLOAT_EQ(a->StateTime(), 0.375f);
    // The animated pose replaces the -5 set by hand.
    EXPECT_FLOAT_EQ(X(), 3);

    root->SetActive(false);  // an inactive object counts as disabled too
    Ticks(2);
    EXPECT_FLOAT_EQ(a->StateTime(), 0.375f);
}

TEST_F(PlaybackTest, UnscaledModePlaysThroughAPause) {
    Animator* game = MakeAnimator(root, Ramp());
    GameObject* overlay = engine.CreateGameObject("Overlay");
    Animator* real = MakeAnimator(overlay, Ramp());
    real->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Time::SetTimeScale(0);
    Ticks(2);
    EXPECT_FLOAT_EQ(game->StateTime(), 0);
    EXPECT_FLOAT_EQ(real->StateTime(), 0.25f);
    Time::SetTimeScale(0.5f);
    Ticks(2);
    // Two frames at half scale add 0.125 s, while the unscaled animator gains the full 0.25 s.
    EXPECT_FLOAT_EQ(game->StateTime(), 0.125f);
    EXPECT_FLOAT_EQ(real->StateTime(), 0.5f);
}

TEST_F(PlaybackTest, ClipEndHoldsOrGoesToNextCarryingTheRestOfTheFrame) {
    AnimatorController c;
    c.states = {
        MakeState("Intro",
                  MakeClip(0.3f, false, {MakeCurve("", "position.x", {{0, 0}, {0.3f, 3}})}),
                  "Loop"),
        MakeState("Loop", MakeClip(0.5f, true, {MakeCurve("", "position.y", {{0, 0}, {0.5f, 1}})})),
        MakeState("Once", MakeClip(0.5f, false, {}))};
    Animator* a = MakeAnimator(root, c);
    Ticks(3);  // 0.375 s: Intro ended at 0.3, Loop has played 0.075
    EXPECT_EQ(a->CurrentStateName(), "Loop");
    EXPECT_NEAR(a->StateTime(), 0.075f, 1e-6);
    // Loop animates only y, so nothing overwrites x after Intro.
    EXPECT_FLOAT_EQ(X(), 3) << "Intro's last pose stays";
    Ticks(6);  // 1.125 s in all: Loop at 0.825 = one loop + 0.325
    EXPECT_NEAR(a->StateTime(), 0.325f, 1e-5);
    // Unlike StateTime, this keeps counting whole loops: 0.825 / 0.5 = 1.65.
    EXPECT_NEAR(a->NormalizedTime(), 1.65f, 1e-5);

    a->Play("Once");
    // One second, twice the clip's length, yet both times stop at its end.
    Ticks(8);
    EXPECT_EQ(a->CurrentStateName(), "Once") << "no next: holds";
    EXPECT_FLOAT_EQ(a->StateTime(), 0.5f);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 1);
}

}  // namespace
}  // namespace animtest
