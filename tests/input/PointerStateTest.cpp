// Held state, went-down / went-up this frame, the primary pointer and the screen size.
#include "InputTestFixture.h"

using namespace engine;

// Feeds raw pointer and mouse calls to the input system and checks what it reports. The calls only
// queue events; engine.Tick() applies them, sets the down and up flags for that one frame and
// raises the finger events collected in `gestures`. The tests therefore queue, tick and then read,
// and a read before the tick still sees the previous frame. The screen size is the exception and
// changes without a tick. The last test uses an engine that has no input system.
TEST_F(InputTest, QueuedEventsApplyAtTheNextFrameOnly) {
    input.PointerDown(0, {100, 200});
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_TRUE(gestures.empty());

    engine.Tick();
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_TRUE(input.ButtonDown(0));
    EXPECT_EQ(input.PointerPosition(), Vec2(100, 200));
    ASSERT_EQ(gestures.size(), 1u);

    // A move waits for the tick just as a press does, so the position still reads (100, 200) on
    // the next line.
    input.PointerMove(0, {150, 210});
    EXPECT_EQ(input.PointerPosition(), Vec2(100, 200));
    engine.Tick();
    EXPECT_FALSE(input.ButtonDown(0)) << "down is true only in the frame of the press";
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), Vec2(150, 210));

    input.PointerUp(0, {160, 220});
    engine.Tick();
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_TRUE(input.ButtonUp(0));
    EXPECT_EQ(input.PointerPosition(), Vec2(160, 220)) << "last position stays after the lift";
    // A tick without any events is enough to clear the up flag.
    engine.Tick();
    EXPECT_FALSE(input.ButtonUp(0));
}

// Both flags have to come from the events themselves: comparing the held state before and after
// the frame would find it released both times and lose the tap.
TEST_F(InputTest, TapWithinOneFrameIsBothDownAndUpAndEndsReleased) {
    input.PointerDown(3, {10, 10});
    input.PointerUp(3, {12, 11});
    engine.Tick();
    EXPECT_TRUE(input.ButtonDown(0));
    EXPECT_TRUE(input.ButtonUp(0));
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.TouchCount(), 0);
    // Fatal on purpose, since the lines below index both entries. The held time is 0 because press
    // and lift are applied in the same tick.
    ASSERT_EQ(gestures.size(), 2u);
    EXPECT_TRUE(gestures[0].down);
    EXPECT_FALSE(gestures[1].down);
    EXPECT_EQ(gestures[1].pos, Vec2(12, 11));
    EXPECT_FLOAT_EQ(gestures[1].held, 0.0f);
    EXPECT_EQ(input.FrameEvents().size(), 2u);
}

// Finger 7 lands first and stays primary although 2 is the smaller id, so arrival order decides
// and not the number. Button 0 goes down with the first finger and up with the last.
TEST_F(InputTest, PrimaryIsTheEarliestFingerAndButtonZeroSpansAllFingers) {
    input.PointerDown(7, {100, 100});
    engine.Tick();
    input.PointerDown(2, {500, 500});
    engine.Tick();
    EXPECT_EQ(input.TouchCount(), 2);
    EXPECT_FALSE(input.ButtonDown(0)) << "a second finger is not a new press of button 0";
    EXPECT_EQ(input.PointerPosition(), Vec2(100, 100));

    // Lifting the primary finger while another is down moves the reported position from (100, 100)
    // to (500, 500) with no button-up. Code that measures a drag from PointerPosition() sees that
    // jump.
    input.PointerUp(7, {110, 100});
    engine.Tick();
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_FALSE(input.ButtonUp(0));
    EXPECT_EQ(input.PointerPosition(), Vec2(500, 500)) << "the remaining finger takes over";

    input.PointerUp(2, {500, 510});
    engine.Tick();
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_TRUE(input.ButtonUp(0));
}

TEST_F(InputTest, EventsOfUnknownFingersAreIgnoredAndARepeatedDownOnlyMoves) {
    // Finger 4 never went down, so its lift and move leave no trace: no gesture, no frame event,
    // no button-up.
    input.PointerUp(4, {1, 1});
    input.PointerMove(4, {2, 2});
    engine.Tick();
    EXPECT_TRUE(gestures.empty());
    EXPECT_TRUE(input.FrameEvents().empty());
    EXPECT_FALSE(input.ButtonUp(0));

    // The second down of a finger already held adds neither a touch nor a gesture, but its
    // position (20, 20) replaces (10, 10).
    input.PointerDown(1, {10, 10});
    input.PointerDown(1, {20, 20});
    engine.Tick();
    EXPECT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(gestures.size(), 1u);
    EXPECT_EQ(input.PointerPosition(), Vec2(20, 20));
}

TEST_F(InputTest, MouseLeftButtonActsAsPrimaryPointerOthersOnlySetTheirButton) {
    // A mouse has a position without a press, so hovering alone moves PointerPosition().
    input.MouseMove({30, 40});
    engine.Tick();
    EXPECT_TRUE(input.HasMouse());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), Vec2(30, 40));

    input.MouseDown(1, {30, 40});
    engine.Tick();
    EXPECT_TRUE(input.ButtonDown(1));
    EXPECT_TRUE(input.ButtonHeld(1));
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_TRUE(gestures.empty()) << "only the left button is a finger";

    // The left button arrives as a finger event under the index kMouseFinger, so code that listens
    // to fingers needs no mouse case.
    input.MouseDown(0, {35, 45});
    engine.Tick();
    EXPECT_TRUE(input.ButtonDown(0));
    ASSERT_EQ(gestures.size(), 1u);
    EXPECT_EQ(gestures[0].index, input::kMouseFinger);
    EXPECT_EQ(gestures[0].pos, Vec2(35, 45));

    input.MouseUp(0, {36, 45});
    input.MouseUp(1, {36, 45});
    engine.Tick();
    EXPECT_TRUE(input.ButtonUp(0));
    EXPECT_TRUE(input.ButtonUp(1));
    EXPECT_FALSE(input.ButtonHeld(1));
    EXPECT_FALSE(input.ButtonDown(5)) << "unknown buttons are never pressed";
}

TEST_F(InputTest, ScreenSizeDefaultsToThePortraitReferenceAndAppliesAtOnce) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    input.SetScreenSize(540, 960);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    // Each side is raised to at least 1 separately: 0 and -5 both become 1.
    input.SetScreenSize(0, -5);
    EXPECT_EQ(Screen::width(), 1) << "a zero size would divide by zero downstream";
    EXPECT_EQ(Screen::height(), 1);
}

// Only y changes, to height minus y: 960 - 900 = 60. The flip undoes itself, 456 to 504 and back
// to 456, as long as the height stays the same between the two calls.
TEST_F(InputTest, TopLeftPixelsFlipYAgainstTheScreenHeight) {
    input.SetScreenSize(540, 960);
    EXPECT_EQ(input::ToTopLeft({10, 0}), Vec2(10, 960));
    EXPECT_EQ(input::ToTopLeft({10, 900}), Vec2(10, 60));
    EXPECT_EQ(input::FromTopLeft(input::ToTopLeft({123, 456})), Vec2(123, 456));
}

TEST_F(InputTest, ShorthandsReadTheRunningEnginesInput) {
    int downs = 0, ups = 0;
    const Connection down = input::OnFingerDown().Subscribe([&](int, Vec2) { ++downs; });
    const Connection up = input::OnFingerUp().Subscribe([&](int, Vec2, float) { ++ups; });
    input.PointerDown(0, {5, 6});
    engine.Tick();
    EXPECT_TRUE(input::PointerHeld());
    EXPECT_TRUE(input::ButtonDown(0));
    EXPECT_TRUE(input::ButtonHeld(0));
    EXPECT_EQ(input::PointerPosition(), Vec2(5, 6));
    EXPECT_EQ(input::TouchCount(), 1);
    EXPECT_EQ(downs, 1) << "the shorthand's event is the system's";
    input.PointerUp(0, {5, 6});
    engine.Tick();
    EXPECT_EQ(ups, 1);
    // Installing on an engine that already has the system hands back the existing one, so
    // subscriptions and held state survive.
    EXPECT_EQ(input::Install(engine).order, input::InputSystem::kOrder);
    EXPECT_EQ(&input::Install(engine), &input) << "installing twice keeps one system";
}

// Without an input system the shorthands throw std::logic_error; a default such as "not held"
// would hide the missing installation.
TEST(InputWithoutSystem, ShorthandsRefuse) {
    Engine bare{Engine::Config{1.0 / 60.0, false}};
    EXPECT_THROW(input::PointerHeld(), std::logic_error);
    EXPECT_THROW(input::TouchCount(), std::logic_error);
    EXPECT_THROW(Screen::width(), std::logic_error);
    EXPECT_THROW(input::OnFingerDown(), std::logic_error);
}
