// The persistent routine runner: timers, routines, and surviving scene loads.
#include <gtest/gtest.h>

#include "app/startup/QuarroCouroutine.h"
#include "platform/core/Shorthands.h"
#include "platform/core/Time.h"
#include "tests/startup/StartupFixture.h"

namespace {

using Timer::QuarroCouroutine;

// Opening is loaded outright, so each test starts with an active scene; Game is registered too,
// for the test that changes scenes.
class RunnerTest : public startup_test::StartupTest {
  protected:
    RunnerTest() {
        AddScenes({"Opening", "Game"});
        engine.LoadSceneNow("Opening");
    }
};

TEST_F(RunnerTest, TimerFiresAfterItsGameTimeOnce) {
    int fired = 0;
    // At 1/60 s a frame, 0.5 s is 30 frames: 29 give 0.483 s and must not fire, and the 30th
    // reaches the limit.
    QuarroCouroutine::Instance()->Timer(0.5f, [&] { ++fired; });
    Tick(29);  // 29/60 s
    EXPECT_EQ(fired, 0);
    Tick(1);
    EXPECT_EQ(fired, 1);
    // Two more timer lengths pass here, so a timer that repeated would push the count above 1.
    Tick(60);
    EXPECT_EQ(fired, 1);
}

TEST_F(RunnerTest, StoppedTimerNeverCallsBack) {
    int fired = 0;
    QuarroCouroutine* runner = QuarroCouroutine::Instance();
    auto handle = runner->Timer(0.5f, [&] { ++fired; });
    // Adding 10 instead of 1 lets the total tell the callbacks apart: 1 is the stopped timer, 10
    // this one and 11 both.
    auto other = runner->Timer(0.5f, [&] { fired += 10; });
    Tick(10);
    runner->StopTimer(handle);
    Tick(120);
    EXPECT_EQ(fired, 10);      // only the one left running
    runner->StopTimer(other);  // a finished timer: nothing happens
}

TEST_F(RunnerTest, TimeScaleZeroHoldsATimerUntilItIsRaised) {
    int fired = 0;
    engine::Time::SetTimeScale(0);
    QuarroCouroutine::Instance()->Timer(0.5f, [&] { ++fired; });
    // At normal scale these frames would be 10 s. The timer still needs its full 30 frames
    // afterwards, so none of the held time was counted.
    Tick(600);
    EXPECT_EQ(fired, 0);
    engine::Time::SetTimeScale(1);
    Tick(29);
    EXPECT_EQ(fired, 0);
    Tick(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(RunnerTest, TimerWithoutCallbackJustEnds) {
    QuarroCouroutine::Instance()->Timer(0.1f, nullptr);
    Tick(20);
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

// Never ends by itself. The count rises before each wait, so it equals one plus the number of
// times the routine was resumed; the pointer must stay valid as long as it runs.
engine::Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await engine::NextFrame{};
    }
}

TEST_F(RunnerTest, RoutinesAndTimersOutliveTheSceneThatStartedThem) {
    int frames = 0;
    int fired = 0;
    QuarroCouroutine* runner = QuarroCouroutine::Instance();
    runner->RunRoutine(CountFrames(&frames));
    EXPECT_EQ(frames, 1);  // runs at once up to its first wait
    runner->Timer(1.0f, [&] { ++fired; });
    engine.LoadScene("Game");
    Tick(60);
    EXPECT_EQ(engine.GetActiveScene()->name(), "Game");
    // One count from the start and one from each of the 60 frames, with no frame lost to the scene
    // change.
    EXPECT_EQ(frames, 61);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(QuarroCouroutine::Instance(), runner);
}

TEST_F(RunnerTest, DestroyingTheRunnerStopsItsRoutinesAndTheNextUseMakesANewOne) {
    int frames = 0;
    QuarroCouroutine* runner = QuarroCouroutine::Instance();
    runner->RunRoutine(CountFrames(&frames));
    engine::Destroy(&runner->gameObject());
    Tick(5);
    EXPECT_EQ(frames, 2);  // the frame of the Destroy call still ran it
    EXPECT_EQ(CountObjectsNamed("QuarroCoroutine"), 0u);
    EXPECT_NE(QuarroCouroutine::Instance(), nullptr);
    EXPECT_EQ(CountObjectsNamed("QuarroCoroutine"), 1u);
}

}  // namespace
