// Clip events: once per pass of their time, across big frames and loops, and what an event
// may do to its own animator (freeze it, destroy it, disable it, Play elsewhere).
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/anim/AnimFixture.h"

namespace animtest {
namespace {

using Calls = std::vector<std::string>;

// The fixture hangs one two-state animator on a single object. Tests drive it either with Ticks,
// which runs whole engine frames of 1/8 s, or with Advance, which hands the animator one step of a
// chosen length.
struct EventTest : AnimTest {
    GameObject* root = engine.CreateGameObject("Overlay");
    Animator* Make(float length, bool loop, std::vector<ClipEvent> events,
                   std::vector<Curve> curves = {}) {
        AnimatorController c;
        // Main comes first and no default state is named, so tests begin in it without calling
        // Play. Other has no events and serves as a target for Play.
        c.states = {MakeState("Main", MakeClip(length, loop, std::move(curves), std::move(events))),
                    MakeState("Other", MakeClip(1, false, {}))};
        return MakeAnimator(root, c);
    }
    // Dereferences the lookup unchecked, so root must be alive and carry a Receiver. Call it after
    // Make, and not once a handler has destroyed root.
    Receiver& R() { return *root->GetComponent<Receiver>(); }
};

// Two frames reach 0.25, short of the first event; the third reaches 0.375 and passes 0.3. Twelve
// more run beyond the clip's end, where holding must not repeat anything.
TEST_F(EventTest, EachEventFiresOnceAtItsTime) {
    Make(1, false, {{0.3f, "Hit"}, {0.6f, "AnimEvent"}});
    Ticks(2);
    EXPECT_TRUE(R().calls.empty());
    Ticks(1);
    EXPECT_EQ(R().calls, Calls{"Hit"});
    Ticks(12);
    EXPECT_EQ(R().calls, (Calls{"Hit", "AnimEvent"}));
    EXPECT_EQ(R().times, (std::vector<float>{0.3f, 0.6f}))
        << "the animator stands at the event's time";
}

TEST_F(EventTest, OneBigFrameFiresEveryEventItPassesInOrder) {
    Animator* a =
        Make(1, false,
             {{0.1f, "Hit"}, {0.3f, "Hit"}, {0.3f, "AnimEvent"}, {0.8f, "Hit"}, {0.95f, "Hit"}});
    // The step ends at 0.9, so the event at 0.95 stays pending. The two events at 0.3 fire in the
    // order they are listed.
    a->Advance(0.9f);
    EXPECT_EQ(R().calls, (Calls{"Hit", "Hit", "AnimEvent", "Hit"}));
    EXPECT_EQ(R().times, (std::vector<float>{0.1f, 0.3f, 0.3f, 0.8f}));
    // Would reach 1.8 but the clip ends at 1, so just the event at 0.95 is added to the four
    // before.
    a->Advance(0.9f);
    EXPECT_EQ(R().calls.size(), 5u);
}

TEST_F(EventTest, LoopingClipFiresItsEventsOncePerLoop) {
    // An event at time 0 fires as a loop begins. After exactly 2.0 s the start of the fifth loop
    // has not fired yet, hence four calls and not five.
    Animator* a = Make(0.5f, true, {{0, "AnimEvent"}, {0.25f, "Hit"}});
    Ticks(16);  // two seconds: four loops
    EXPECT_EQ(std::count(R().calls.begin(), R().calls.end(), "Hit"), 4);
    EXPECT_EQ(std::count(R().calls.begin(), R().calls.end(), "AnimEvent"), 4);

    R().calls.clear();
    // Play puts the state back at 0, so its event at 0 fires again. The step then passes 0, 0.25,
    // 0.5, 0.75 and 1.0, and stops before the next Hit at 1.25.
    a->Play("Main");
    a->Advance(1.2f);  // one frame over two loops and into a third
    EXPECT_EQ(R().calls, (Calls{"AnimEvent", "Hit", "AnimEvent", "Hit", "AnimEvent"}));
}

// The scene transition's load point: the event freezes the animation where it stands and the
// speed it had is restored later.
TEST_F(EventTest, AnEventThatSetsSpeedZeroHoldsThePoseAtTheEvent) {
    Animator* a =
        Make(1, false, {{0.3f, "AnimEvent"}}, {MakeCurve("", "position.x", {{0, 0}, {1, 8}})});
    a->SetSpeed(1.5f);
    // No speed used here is negative, so the check for 1.5 below also proves that the handler ran.
    float prevSpeed = -1;
    R().onAnimEvent = [&](Receiver& r) {
        prevSpeed = r.animator->speed();
        r.animator->SetSpeed(0);
    };
    Ticks(2);  // 0.1875, then 0.375 would pass the event at 0.3
    EXPECT_FLOAT_EQ(a->StateTime(), 0.3f);
    // The curve gives x = 8 x time, so 0.3 poses 2.4. The 0.375 the frame was heading for would
    // have posed 3.
    EXPECT_FLOAT_EQ(root->transform().LocalPosition().x, 2.4f);
    Ticks(5);
    EXPECT_FLOAT_EQ(a->StateTime(), 0.3f);
    EXPECT_FLOAT_EQ(root->transform().LocalPosition().x, 2.4f);

    a->SetSpeed(prevSpeed);
    Ticks(1);
    EXPECT_FLOAT_EQ(prevSpeed, 1.5f);
    EXPECT_NEAR(a->StateTime(), 0.3f + 1.5f * kFrame, 1e-6);
    EXPECT_EQ(R().calls, Calls{"AnimEvent"}) << "the held event does not fire again";
}

TEST_F(EventTest, AnEventThatChangesTheSpeedPlaysTheRestOfTheFrameAtTheNewSpeed) {
    Animator* a = Make(2, false, {{0.1f, "AnimEvent"}});
    R().onAnimEvent = [](Receiver& r) { r.animator->SetSpeed(2); };
    // The first 0.1 s plays at speed 1 and the remaining 0.4 s at speed 2, which ends at 0.9. The
    // clip lasts two seconds so that its end can't cut this short.
    a->Advance(0.5f);
    EXPECT_FLOAT_EQ(a->StateTime(), 0.1f + 0.4f * 2);
}

TEST_F(EventTest, AnEventMayDestroyItsObject) {
    Make(1, false, {{0.1f, "AnimEvent"}, {0.2f, "Hit"}},
         {MakeCurve("", "position.x", {{0, 0}, {1, 8}})});
    Calls seen;
    R().onAnimEvent = [&](Receiver& r) {
        // The calls are copied out first because the Receiver dies with its object. After
        // DestroyImmediate returns, neither r nor R() may be used, while the animator is still
        // inside the update that sent the event.
        seen = r.calls;
        engine.DestroyImmediate(&r.gameObject());
    };
    Ticks(3);
    EXPECT_EQ(seen, Calls{"AnimEvent"});
    EXPECT_EQ(engine.ObjectCount(), 0u);
    EXPECT_EQ(engine.GetSystem<AnimationSystem>()->AnimatorCount(), 0u);
}

TEST_F(EventTest, ADeferredDestroyLetsTheFramePlayOut) {
    Make(1, false, {{0.1f, "AnimEvent"}, {0.2f, "Hit"}});
    // Destroy leaves the object alive until the engine's next tick, so the same Advance can still
    // deliver Hit at 0.2.
    R().onAnimEvent = [&](Receiver& r) { engine.Destroy(&r.gameObject()); };
    root->GetComponent<Animator>()->Advance(0.25f);
    EXPECT_EQ(R().calls, (Calls{"AnimEvent", "Hit"}));
    Ticks(1);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(EventTest, AnEventThatDisablesTheAnimatorStopsItThere) {
    Animator* a = Make(1, false, {{0.1f, "AnimEvent"}, {0.2f, "Hit"}},
                       {MakeCurve("", "position.x", {{0, 0}, {1, 8}})});
    R().onAnimEvent = [](Receiver& r) { r.animator->SetEnabled(false); };
    a->Advance(0.5f);
    EXPECT_EQ(R().calls, Calls{"AnimEvent"});
    EXPECT_FLOAT_EQ(root->transform().LocalPosition().x, 0) << "no pose once disabled";
    R().onAnimEvent = nullptr;
    a->SetEnabled(true);
    // Playback resumes from 0.1, where the event stopped it, and 0.125 more passes Hit at 0.2. The
    // 0.4 s left over from the interrupted step is not made up.
    a->Advance(0.125f);
    EXPECT_EQ(R().calls, (Calls{"AnimEvent", "Hit"}));
    EXPECT_FLOAT_EQ(a->StateTime(), 0.225f);
}

TEST_F(EventTest, AnEventThatPlaysAnotherStateEndsTheOldOnesEvents) {
    Animator* a = Make(1, false, {{0.1f, "AnimEvent"}, {0.2f, "Hit"}});
    // Unlike a clip that runs out and hands the rest of the frame to its next state, Play from an
    // event drops the remaining 0.4 s.
    R().onAnimEvent = [](Receiver& r) { r.animator->Play("Other"); };
    a->Advance(0.5f);
    EXPECT_EQ(R().calls, Calls{"AnimEvent"});
    EXPECT_EQ(a->CurrentStateName(), "Other");
    EXPECT_FLOAT_EQ(a->StateTime(), 0) << "the new state starts with the next update";
}

TEST_F(EventTest, AnEventNobodyOnTheObjectReceivesWarnsOnce) {
    GameObject* bare = engine.CreateGameObject("Bare");
    auto* a = bare->AddComponent<Animator>();
    a->SetController({{MakeState("Main", MakeClip(0.25f, true, {}, {{0.1f, "Hit"}}))}});
    // Eight frames are one second, four loops of the clip, so the unreceived event comes up four
    // times for a single warning.
    Ticks(8);
    EXPECT_EQ(
        WarningsContaining("Animator on 'Bare': no component on the object receives event 'Hit'"),
        1);
}

}  // namespace
}  // namespace animtest
