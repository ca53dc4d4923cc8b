// The frame's account of its fixed steps: how many ran and their wall time together, which
// the page's frame records read.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

struct SlowStep : Component {
    void Step() override { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
};

TEST(FixedSteps, TheFrameCountsAndTimesItsSteps) {
    struct Case {
        double frameSeconds;
        int steps;
    };
    // A 20 Hz frame runs three 60 Hz steps; a 120 Hz frame one every other frame; a long
    // frame no more than the cap.
    for (const Case c : {Case{1.0 / 20, 3}, Case{1.0 / 120, 0}, Case{0.3, 8}}) {
        Engine engine{Engine::Config{c.frameSeconds, false}};
        engine.CreateGameObject("slow")->AddComponent<SlowStep>();
        engine.Tick();
        const FrameTime& t = engine.time();
        EXPECT_EQ(t.fixedStepsThisFrame, c.steps) << c.frameSeconds;
        EXPECT_GE(t.fixedStepsSeconds, 0.002 * c.steps) << c.frameSeconds;
        EXPECT_LT(t.fixedStepsSeconds, 0.002 * c.steps + 0.5) << c.frameSeconds;
        engine.Clear();
    }
}

}  // namespace
