// SDL's mouse and touch events reach the input layer and the panels as a player's fingers:
// positions scaled to drawable pixels and flipped to y up, touches counted once.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/display/SdlInput.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace {

using namespace engine;

// Feeds hand-made SDL events through SdlInput into the input system and checks what its listeners,
// its pointer state and a panel receive. Feed passes a batch of events on in order and then ticks
// the engine once, so events in one call share a frame. Finger downs and ups are recorded by two
// subscriptions made in the fixture's constructor, and those lists grow over the whole test. The
// finger ids are large so that they cannot be mistaken for the small indices the input layer hands
// out.
constexpr SDL_FingerID kFingerA = 7001;
constexpr SDL_FingerID kFingerB = 7002;

// Positions are in window points with y down. Passing SDL_TOUCH_MOUSEID as `which` marks the event
// as one SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// The event's button mask is not filled in, so a drag is known only from the button event sent
// before it.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Touch positions are fractions of the window from 0 to 1, not points as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Counts presses and clicks separately, so a touch handled twice shows up even if only one of the
// two is doubled.
struct Clicks : Component, ui::IPointerClickHandler, ui::IPointerDownHandler {
    int clicks = 0, downs = 0;
    void OnPointerClick(const ui::PointerEventData&) override { ++clicks; }
    void OnPointerDown(const ui::PointerEventData&) override { ++downs; }
};

// A high-DPI window: 540 x 960 points, 1080 x 1920 drawable pixels.
class SdlInputTest : public ::testing::Test {
  protected:
    SdlInputTest() {
        input.SetScreenSize(1080, 1920);
        // The window is given in points and the drawable in pixels, a factor of 2 on both axes;
        // the input system's screen size must match the drawable.
        sdl.SetDisplay({540, 960}, {1080, 1920});
        downHeard = input.onFingerDown().Subscribe([this](int i, Vec2 p) {
            downs.push_back({i, p});
        });
        upHeard = input.onFingerUp().Subscribe([this](int i, Vec2 p, float) {
            ups.push_back({i, p});
        });
    }
    void Feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) sdl.Handle(e, input);
        engine.Tick();
    }
    struct Gesture {
        int index;
        Vec2 position;
    };

    Engine engine{Engine::Config{1.0 / 60.0, false}};
    // Members are initialised in this order: ui::Install runs before the next line looks up the
    // input system and dereferences the result.
    ui::EventSystem& events = ui::Install(engine);
    input::InputSystem& input = *engine.GetSystem<input::InputSystem>();
    display::SdlInput sdl;
    std::vector<Gesture> downs, ups;
    // Declared last and therefore destroyed first, before the lists their callbacks write to.
    Connection downHeard, upHeard;
};

TEST_F(SdlInputTest, MouseDragIsAFingerInDrawablePixelsWithYUp) {
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200)});
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].index, input::kMouseFinger);
    // (100, 200) in points doubles to (200, 400), and y is then measured from the bottom: 1920 -
    // 400 = 1520.
    EXPECT_EQ(downs[0].position, Vec2(200, 1920 - 400));
    EXPECT_TRUE(input.PointerHeld());

    Feed({MouseMotion(150, 300)});
    EXPECT_EQ(input.PointerPosition(), Vec2(300, 1920 - 600));
    EXPECT_TRUE(input.PointerHeld());

    Feed({MouseButton(SDL_MOUSEBUTTONUP, 150, 300)});
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].index, input::kMouseFinger);
    EXPECT_EQ(ups[0].position, Vec2(300, 1320));
    EXPECT_FALSE(input.PointerHeld());
}

TEST_F(SdlInputTest, TouchCountsOnceThoughSdlAlsoReportsItAsAMouse) {
    // SDL sends the touch and, after it, a mouse event it made up from that touch.
    Feed({Finger(SDL_FINGERDOWN, kFingerA, 0.25f, 0.75f),
          MouseButton(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_TOUCH_MOUSEID)});
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].index, 0);
    // 0.25 of 1080 is 270 and 0.75 of 1920 is 1440, flipped to 480. The mouse event at (135, 720)
    // points is the same spot, so only the count can reveal a duplicate.
    EXPECT_EQ(downs[0].position, Vec2(270, 1920 - 1440));
    EXPECT_EQ(input.TouchCount(), 1);
    // An event SDL made from a touch must not make the input layer believe a mouse is present.
    EXPECT_FALSE(input.HasMouse());

    Feed(
        {Finger(SDL_FINGERMOTION, kFingerA, 0.5f, 0.5f), MouseMotion(270, 480, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(input.PointerPosition(), Vec2(540, 960));

    Feed({Finger(SDL_FINGERUP, kFingerA, 0.5f, 0.5f),
          MouseButton(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID)});
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].index, 0);
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_FALSE(input.HasMouse());
}

TEST_F(SdlInputTest, FingersTakeTheLowestFreeIndex) {
    Feed({Finger(SDL_FINGERDOWN, kFingerA, 0.1f, 0.1f),
          Finger(SDL_FINGERDOWN, kFingerB, 0.9f, 0.9f)});
    Feed({Finger(SDL_FINGERUP, kFingerA, 0.1f, 0.1f)});
    // 7003 is a new finger. 7999 never went down, so its motion must neither add a touch nor take
    // an index.
    Feed({Finger(SDL_FINGERDOWN, 7003, 0.3f, 0.3f), Finger(SDL_FINGERMOTION, 7999, 0.5f, 0.5f)});
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(downs[0].index, 0);
    EXPECT_EQ(downs[1].index, 1);
    EXPECT_EQ(downs[2].index, 0);  // finger A's index is free again
    EXPECT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(sdl.FingersDown(), 2);
}

TEST_F(SdlInputTest, PanelsGetOneClickForAMouseClickAndOneForATap) {
    GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<ui::Canvas>();  // 1080 x 1920 reference: one unit a pixel here
    GameObject* button = engine.CreateGameObject("Button");
    button->transform().SetParent(&canvas->transform(), false);
    auto* rect = button->AddComponent<ui::UIRect>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {540, 1520};  // under the point (270, 200) of the window
    rect->sizeDelta = {400, 200};
    button->AddComponent<ui::Image>();
    auto* clicks = button->AddComponent<Clicks>();

    // Press and release go in separate calls so that each gets its own tick.
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 270, 200)});
    Feed({MouseButton(SDL_MOUSEBUTTONUP, 270, 200)});
    EXPECT_EQ(clicks->downs, 1);
    EXPECT_EQ(clicks->clicks, 1);

    // The tap lands on the same spot: 200/960 of 1920 is 400, flipped to 1520, the button's
    // centre.
    Feed({Finger(SDL_FINGERDOWN, kFingerA, 0.5f, 200.0f / 960.0f),
          MouseButton(SDL_MOUSEBUTTONDOWN, 270, 200, SDL_TOUCH_MOUSEID)});
    Feed({Finger(SDL_FINGERUP, kFingerA, 0.5f, 200.0f / 960.0f),
          MouseButton(SDL_MOUSEBUTTONUP, 270, 200, SDL_TOUCH_MOUSEID)});
    // The counters carry on from the mouse click, so 2 means the tap added exactly one of each.
    EXPECT_EQ(clicks->downs, 2);
    EXPECT_EQ(clicks->clicks, 2);
}

}  // namespace
