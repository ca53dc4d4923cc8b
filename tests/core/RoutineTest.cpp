/*
 * Checks when a suspended routine resumes, what starting one allocates and what ends it early. The
 * engines run with a fixed frame of 0.1 seconds, so each wait in seconds translates into a known
 * number of ticks. Routines are started on a host component and advance as the engine ticks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {
struct Host : Component {};

// `host` is created through `engine` in its initializer, so `engine` has to stay declared first.
struct RoutineTest : ::testing::Test {
    Engine engine{Engine::Config{0.1, false}};
    Host* host = engine.CreateGameObject("host")->AddComponent<Host>();
};

// The coroutine keeps `frames` as a reference across its waits, so the caller's vector must
// outlive the last resumption.
Routine Counter(std::vector<std::int64_t>& frames, float seconds, int repeats) {
    for (int i = 0; i < repeats; ++i) {
        co_await WaitForSeconds{seconds};
        frames.push_back(Time::frameCount());
    }
}
}  // namespace

TEST_F(RoutineTest, WaitsTable) {
    struct Case {
        float seconds;
        std::int64_t expectedFrame;  // frame count at resumption, started before frame 1
    };
    // A wait of 0.25 seconds is unfinished after two frames (0.2) and ends in the third (0.3). A
    // zero wait still suspends, until frame 1. The 1.0 row demands frame 10 exactly, so rounding
    // in the summed frame times must not delay it to 11.
    for (Case c : {Case{0.0f, 1}, Case{0.1f, 1}, Case{0.25f, 3}, Case{1.0f, 10}}) {
        std::vector<std::int64_t> frames;
        Engine e{Engine::Config{0.1, false}};
        auto* h = e.CreateGameObject("h")->AddComponent<Host>();
        h->StartRoutine(Counter(frames, c.seconds, 1));
        for (int i = 0; i < 12; ++i) e.Tick();
        ASSERT_EQ(frames.size(), 1u) << c.seconds;
        EXPECT_EQ(frames[0], c.expectedFrame) << c.seconds;
    }
}

TEST_F(RoutineTest, NextFrameAndRunsAtOnceUntilFirstWait) {
    int steps = 0;
    // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
    // named variable that lives until the last resumption. Calling a temporary lambda would leave
    // the captures dangling after the first wait.
    auto r = [&]() -> Routine {
        ++steps;
        co_await NextFrame{};
        ++steps;
        co_await NextFrame{};
        ++steps;
    };
    host->StartRoutine(r());
    EXPECT_EQ(steps, 1);
    engine.Tick();
    EXPECT_EQ(steps, 2);
    engine.Tick();
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsGameWaitsButNotRealtime) {
    bool game = false, real = false;
    auto g = [&]() -> Routine {
        co_await WaitForSeconds{0.2f};
        game = true;
    };
    auto rt = [&]() -> Routine {
        co_await WaitForSecondsRealtime{0.2f};
        real = true;
    };
    host->StartRoutine(g());
    host->StartRoutine(rt());
    Time::SetTimeScale(0);
    for (int i = 0; i < 5; ++i) engine.Tick();
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    // No game time passed during the five frames at scale zero, so the full 0.2 seconds are still
    // due and take two ticks.
    Time::SetTimeScale(1);
    engine.Tick();
    engine.Tick();
    EXPECT_TRUE(game);
}

// A condition on pointers is kept in the routine's wait as it is: starting such a routine
// costs its frame alone. One that owns state (a shared_ptr) is boxed and still waits.
TEST_F(RoutineTest, WaitUntilOnPointersCostsNoMoreThanTheFrame) {
    bool flag = false, done = false;
    auto onPointer = [&]() -> Routine {
        co_await WaitUntil{[&flag] { return flag; }};
        done = true;
    };
    std::size_t allocations = 0;
    {
        alloccount::Scope counting;
        host->StartRoutine(onPointer());  // runs up to its wait
        // The count is read inside the scope and checked outside it, which keeps allocations made
        // by the test macros out of the result.
        allocations = alloccount::Count();
    }
    EXPECT_EQ(allocations, 1u) << "the routine's frame only";
    auto owned = std::make_shared<bool>(false);
    bool ownedDone = false;
    auto owning = [&]() -> Routine {
        WaitUntil wait{[owned] { return *owned; }};  // named: see Routine.h
        co_await wait;
        ownedDone = true;
    };
    host->StartRoutine(owning());
    engine.Tick();
    EXPECT_FALSE(done || ownedDone);
    flag = true;
    *owned = true;
    engine.Tick();
    EXPECT_TRUE(done && ownedDone);
}

TEST_F(RoutineTest, WaitUntilAndStop) {
    bool flag = false, done = false;
    auto r = [&]() -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        done = true;
    };
    RoutineHandle h = host->StartRoutine(r());
    engine.Tick();
    EXPECT_FALSE(done);
    flag = true;
    engine.Tick();
    EXPECT_TRUE(done);

    done = false;
    flag = false;
    // This routine is stopped while its condition is still false. The flag turns true only
    // afterwards, so a routine left in the scheduler would finish in the next tick and set `done`.
    h = host->StartRoutine(r());
    host->StopRoutine(h);
    flag = true;
    engine.Tick();
    EXPECT_FALSE(done);
}

TEST_F(RoutineTest, DestroyOrDeactivateOwnerStopsRoutines) {
    int ticks = 0;
    auto r = [&]() -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    };
    host->StartRoutine(r());
    engine.Tick();
    EXPECT_EQ(ticks, 1);
    host->gameObject().SetActive(false);
    engine.Tick();
    EXPECT_EQ(ticks, 1);
    host->gameObject().SetActive(true);
    // Reactivating the object does not revive the routine stopped by the deactivation. If it did,
    // both would count in the next tick and `ticks` would end at 3 instead of 2.
    host->StartRoutine(r());
    engine.Destroy(&host->gameObject());
    engine.Tick();
    engine.Tick();
    EXPECT_EQ(ticks, 2);  // ran in the frame it was destroyed in, then never again
}
