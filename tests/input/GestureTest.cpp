// Global finger-down / finger-up events: when they are raised and what they carry.
#include "InputTestFixture.h"
#include "platform/core/Time.h"

using namespace engine;

TEST_F(InputTest, FingerUpReportsSecondsHeldInFrameTime) {
    struct Case {
        int framesHeld;
        float seconds;
    };
    for (Case c : {Case{1, 1.0f / 60}, Case{30, 0.5f}, Case{120, 2.0f}}) {
        // The cases share one fixture, so the gestures of the case before have to go.
        gestures.clear();
        input.PointerDown(2, {10, 20});
        engine.Tick();
        // The press took effect in the tick above and the release does so in the tick below. With
        // framesHeld - 1 ticks between them they lie exactly framesHeld frames apart, e.g. 30
        // frames = 0.5 s.
        Frames(c.framesHeld - 1);
        input.PointerUp(2, {30, 40});
        engine.Tick();
        ASSERT_EQ(gestures.size(), 2u);
        EXPECT_TRUE(gestures[0].down);
        EXPECT_EQ(gestures[0].index, 2);
        EXPECT_EQ(gestures[0].pos, Vec2(10, 20));
        EXPECT_FALSE(gestures[1].down);
        EXPECT_EQ(gestures[1].index, 2);
        EXPECT_EQ(gestures[1].pos, Vec2(30, 40));
        EXPECT_NEAR(gestures[1].held, c.seconds, 1e-4) << c.framesHeld << " frames";
    }
}

TEST_F(InputTest, HeldTimeIsRealTimeSoAPausedGameStillCountsIt) {
    Time::SetTimeScale(0);
    input.MouseDown(0, {1, 1});
    engine.Tick();
    // Press and release are 60 ticks apart, so 1 s of unscaled frame time, although scaled game
    // time stands still.
    Frames(59);
    input.MouseUp(0, {1, 1});
    engine.Tick();
    ASSERT_EQ(gestures.size(), 2u);
    EXPECT_NEAR(gestures[1].held, 1.0f, 1e-4);
    Time::SetTimeScale(1);
}

TEST_F(InputTest, ListenerSeesTheStateOfThePressItIsToldAbout) {
    std::vector<Vec2> seen;
    // All four events land in one tick. They must be applied one at a time, with listeners called
    // in between; if the state were brought up to date first, both presses would read (5, 6).
    const Connection heard = input.onFingerDown().Subscribe(
        [&](int, Vec2) { seen.push_back(input::PointerPosition()); });
    input.PointerDown(0, {1, 2});
    input.PointerMove(0, {3, 4});
    input.PointerUp(0, {3, 4});
    input.PointerDown(0, {5, 6});
    engine.Tick();
    EXPECT_EQ(seen, (std::vector<Vec2>{{1, 2}, {5, 6}}));
}

TEST_F(InputTest, EventsFedByAListenerWaitForTheNextFrame) {
    bool fed = false;
    const Connection heard = input.onFingerDown().Subscribe([&](int, Vec2) {
        if (fed) return;
        fed = true;
        // Fed while the tick is handing out events, so it goes into the queue for the next one.
        // The press therefore still counts as held after the first tick, and the release gesture
        // arrives with the second.
        input.PointerUp(0, {9, 9});
    });
    input.PointerDown(0, {1, 1});
    engine.Tick();
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(gestures.size(), 1u);
    engine.Tick();
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(gestures.size(), 2u);
}

TEST_F(InputTest, GesturesArriveBeforeComponentsUpdate) {
    struct Reader : Component {
        std::vector<std::int64_t>* log = nullptr;
        void Update() override {
            // Logs the frame number negated, to tell it apart from the listener's positive entry.
            // The result {2, -2} shows both ran in frame 2, the listener first; the first tick
            // logs nothing because no button is down.
            if (input::ButtonDown(0)) log->push_back(-Time::frameCount());
        }
    };
    std::vector<std::int64_t> log;
    engine.CreateGameObject("reader")->AddComponent<Reader>()->log = &log;
    const Connection heard =
        input.onFingerDown().Subscribe([&](int, Vec2) { log.push_back(Time::frameCount()); });
    engine.Tick();
    input.PointerDown(0, {1, 1});
    engine.Tick();
    EXPECT_EQ(log, (std::vector<std::int64_t>{2, -2}));
}
