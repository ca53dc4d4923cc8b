// The state graph: triggers, any-state transitions, Play.
#include <gtest/gtest.h>

#include "tests/anim/AnimFixture.h"

namespace animtest {
namespace {

// The fixture builds a small graph on one object: Idle leaves on a trigger, Transition returns by
// itself when its clip ends, and Lup and Ldown have no exits of their own.
struct GraphTest : AnimTest {
    GameObject* root = engine.CreateGameObject("Overlay");
    Animator* a = nullptr;
    GraphTest() {
        AnimatorController c;
        c.states = {
            MakeState("Idle", MakeClip(1, true, {}), "", 1, {{"Translate", "Transition"}}),
            MakeState("Transition",
                      MakeClip(0.5f, false, {MakeCurve("", "position.x", {{0, 0}, {0.5f, 4}})}),
                      "Idle"),
            MakeState("Lup", MakeClip(0.5f, false, {})),
            MakeState("Ldown", MakeClip(0.5f, false, {}))};
        // Reset leads to Idle from whichever state is playing, so it is the way out of Lup and
        // Ldown, which list no transitions.
        c.anyState = {{"Reset", "Idle"}};
        a = MakeAnimator(root, c);
    }
};

TEST_F(GraphTest, TriggerStartsItsTransitionAtTheNextUpdateAndIsConsumed) {
    Ticks(1);
    // SetTrigger only records the request. The next update takes the transition before it moves
    // time, so the new state gets that whole frame: 0.125 of 0.5 s puts x at 1 of 4.
    a->SetTrigger("Translate");
    EXPECT_EQ(a->CurrentStateName(), "Idle") << "taken by the animation update, not at once";
    Ticks(1);
    EXPECT_EQ(a->CurrentStateName(), "Transition");
    EXPECT_FLOAT_EQ(a->StateTime(), kFrame);
    EXPECT_FLOAT_EQ(root->transform().LocalPosition().x, 1);
    // Transition stood at 0.125, so four more frames would reach 0.625. It ends at 0.5 and Idle
    // takes over.
    Ticks(4);  // to the end and back to Idle through next
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    Ticks(8);
    EXPECT_EQ(a->CurrentStateName(), "Idle") << "a consumed trigger does not replay";
}

TEST_F(GraphTest, ATriggerNoTransitionTakesIsDropped) {
    a->SetTrigger("Translate");
    Ticks(1);
    // Transition has no exit for this trigger and neither has the any-state list, so the next
    // update discards it instead of saving it for the return to Idle.
    a->SetTrigger("Translate");  // a second transition asked for while the first one plays
    Ticks(12);                   // back in Idle long since
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(GraphTest, AnyStateTransitionsAndResetTrigger) {
    a->Play("Lup");
    a->SetTrigger("Reset");
    Ticks(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");

    // Idle does have an exit for Translate, so only the withdrawal before the update keeps it
    // playing.
    a->SetTrigger("Translate");
    a->ResetTrigger("Translate");
    Ticks(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(GraphTest, TriggerIsTakenWhileFrozenAndTheNewStateHoldsAtItsStart) {
    // At speed 0 the update still handles triggers; it just adds no time, so Transition is entered
    // and stays at 0 for all three frames.
    a->SetSpeed(0);
    a->SetTrigger("Translate");
    Ticks(3);
    EXPECT_EQ(a->CurrentStateName(), "Transition");
    EXPECT_FLOAT_EQ(a->StateTime(), 0);
}

TEST_F(GraphTest, PlayJumpsNowAndRestartsAPlayingState) {
    Ticks(3);
    // Play switches inside the call, which is why state and time are checked without a tick in
    // between.
    a->Play("Transition");
    EXPECT_EQ(a->CurrentStateName(), "Transition");
    EXPECT_FLOAT_EQ(a->StateTime(), 0);
    Ticks(2);
    EXPECT_FLOAT_EQ(a->StateTime(), 0.25f);
    a->Play("Transition");
    EXPECT_FLOAT_EQ(a->StateTime(), 0);

    // Two clicks in one frame: the last state asked for plays.
    a->Play("Lup");
    // Play is not queued: the second call replaces Lup before any time has passed, and the next
    // frame counts for Ldown alone.
    a->Play("Ldown");
    Ticks(1);
    EXPECT_TRUE(a->IsInState("Ldown"));
    EXPECT_FLOAT_EQ(a->StateTime(), kFrame);
}

TEST_F(GraphTest, UnknownNamesWarnOnceAndChangeNothing) {
    a->Play("Nope");
    // Each wrong name is used twice so that the counts below show one warning per name, not one
    // per call.
    a->Play("Nope");
    a->SetTrigger("Jump");
    a->SetTrigger("Jump");
    Ticks(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(WarningsContaining("Animator on 'Overlay': no state named 'Nope' to play"), 1);
    EXPECT_EQ(WarningsContaining("Animator on 'Overlay': no transition uses trigger 'Jump'"), 1);
}

// Each case breaks one rule, and SetController must throw a FatalError that names the offending
// field by its path. The braces fill AnimatorController in order: states, any-state transitions,
// default state.
TEST_F(GraphTest, SetControllerRejectsBrokenGraphs) {
    struct Case {
        AnimatorController controller;
        std::string expected;
    };
    std::vector<Case> cases;
    cases.push_back(
        {{{MakeState("A", nullptr, "B")}}, "field 'states[0].next': no state named 'B'"});
    cases.push_back({{{MakeState("A", nullptr), MakeState("A", nullptr)}},
                     "field 'states[1].name': state name used twice"});
    cases.push_back(
        {{{MakeState("A", nullptr)}, {{"Go", "Z"}}}, "field 'anyState[0].to': no state named 'Z'"});
    cases.push_back(
        {{{MakeState("A", nullptr)}, {}, "Q"}, "field 'defaultState': no state named 'Q'"});
    cases.push_back(
        {{{MakeState("A", MakeClip(1, false, {MakeCurve("", "colour", {{0, 0}})}))}},
         "field 'states[0].clip.curves[0].property': unknown animated property 'colour'"});
    cases.push_back(
        {{{MakeState("A", MakeClip(1, false, {}, {{0.5f, "Nobody"}}))}},
         "field 'states[0].clip.events[0].function': no component type receives event 'Nobody'"});
    for (auto& c : cases) {
        try {
            // Only a substring of the message is compared, so text around the field path may
            // change. Reaching the next line means the graph was accepted; that records a failure
            // and the loop goes on to the other cases.
            a->SetController(c.controller);
            ADD_FAILURE() << "accepted: " << c.expected;
        } catch (const FatalError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // The same animator went through all the cases, so none of them may have replaced any part of
    // the graph before its check failed.
    EXPECT_EQ(a->CurrentStateName(), "Idle") << "a rejected graph leaves the old one";
}

}  // namespace
}  // namespace animtest
