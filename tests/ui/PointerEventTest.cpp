// Pointer events: what a tap, a drag off a button and a mouse deliver, and to whom.
#include <functional>

#include "UiFixture.h"
#include "platform/core/Shorthands.h"

using namespace engine;
using namespace engine::ui;

namespace {
using Log = std::vector<std::string>;

// Records every pointer call as "<object>.<Kind>".
struct Recorder : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler {
    // Must be set before the first event, because Note uses it unchecked, and the log must outlive
    // this component.
    Log* log = nullptr;
    // A copy, so that a test can look at the event after its dispatch is over.
    PointerEventData lastClick;
    std::function<void(const char*)> after;  // runs after recording, to act like a game
    void Note(const char* kind) {
        log->push_back(gameObject().name() + "." + kind);
        // Comes last because the hook may destroy this very object; nothing of it may be used
        // afterwards.
        if (after) after(kind);
    }
    void OnPointerEnter(const PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(const PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(const PointerEventData&) override { Note("Down"); }
    void OnPointerUp(const PointerEventData&) override { Note("Up"); }
    void OnPointerClick(const PointerEventData& e) override {
        // Stored before Note, since the hook that Note runs may destroy this component.
        lastClick = e;
        Note("Click");
    }
};

// Only hears enter and exit.
struct HoverOnly : Component, IPointerEnterHandler, IPointerExitHandler {
    Log* log = nullptr;
    void OnPointerEnter(const PointerEventData&) override {
        log->push_back(gameObject().name() + ".Enter");
    }
    void OnPointerExit(const PointerEventData&) override {
        log->push_back(gameObject().name() + ".Exit");
    }
};
}  // namespace

// Gives every test a panel with two recording buttons that share one log. The member order
// matters: initialisers run from top to bottom, and Button uses both panel and log, so those two
// must stay above the buttons.
struct PointerTest : UiTest {
    Log log;
    GameObject* panel = Panel("panel", canvasObject, {540, 960}, {1000, 1000});
    GameObject* buttonA = Button("A", {300, 500});
    GameObject* buttonB = Button("B", {700, 500});
    const Vec2 overA{340, 960};  // panel (40..1040, 460..1460) + (300, 500)
    const Vec2 overB{740, 960};
    // The buttons reach from y 885 to 1035 on screen, so y 600 hits the panel alone.
    const Vec2 overPanelOnly{540, 600};

    // The centre is measured from the panel's lower left corner, not from the screen's.
    GameObject* Button(const std::string& name, Vec2 center) {
        GameObject* b = Panel(name, panel, center, {300, 150});
        b->AddComponent<Recorder>()->log = &log;
        return b;
    }
    // Needs an object that has a Recorder, as the result is dereferenced unchecked.
    Recorder& Rec(GameObject* o) { return *o->GetComponent<Recorder>(); }
};

// A finger has no hover of its own: Enter comes with the press, and Exit follows the release
// because the pointer is gone. Up precedes Click, and Exit closes the sequence.
TEST_F(PointerTest, TapOnAButtonGivesEnterDownUpClickExit) {
    input.PointerDown(0, overA);
    engine.Tick();
    EXPECT_EQ(log, (Log{"A.Enter", "A.Down"})) << "pressed: the button may shrink while held";
    engine.Tick();
    EXPECT_EQ(log.size(), 2u) << "holding still sends nothing more";
    input.PointerUp(0, overA);
    engine.Tick();
    EXPECT_EQ(log, (Log{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));

    const PointerEventData& e = Rec(buttonA).lastClick;
    EXPECT_EQ(e.pointerId, 0);
    EXPECT_TRUE(e.isTouch);
    EXPECT_EQ(e.position, overA);
    EXPECT_EQ(e.pressPosition, overA);
    EXPECT_EQ(e.hitObject, buttonA);
    EXPECT_EQ(e.pressObject, buttonA);
}

// Both inputs wait for the same Tick, so press and release must be handled as separate events;
// looking just at the final state of the finger would lose the tap.
TEST_F(PointerTest, TapWithinOneFrameStillGivesTheWholeSequence) {
    input.PointerDown(4, overA);
    input.PointerUp(4, overA);
    engine.Tick();
    EXPECT_EQ(log, (Log{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"}));
}

// The button that took the press also gets the Up, wherever the finger lifts, and a click needs
// both on the same button. Dragging in a frame of its own moves the hover first, so B sees Enter
// and later Exit. When the move and the release arrive together, B is never entered.
TEST_F(PointerTest, PressOnOneButtonAndReleaseOnAnotherIsNoClick) {
    struct Case {
        const char* how;
        bool dragFirst;  // move over B in a frame of its own before lifting
        Log expected;
    };
    const Case cases[] = {
        {"dragged across", true, {"A.Enter", "A.Down", "A.Exit", "B.Enter", "A.Up", "B.Exit"}},
        {"lifted elsewhere", false, {"A.Enter", "A.Down", "A.Up", "A.Exit"}},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the log is emptied; the finger was lifted at the end of
        // the previous case.
        log.clear();
        input.PointerDown(0, overA);
        engine.Tick();
        if (c.dragFirst) {
            input.PointerMove(0, overB);
            engine.Tick();
        }
        input.PointerUp(0, overB);
        engine.Tick();
        EXPECT_EQ(log, c.expected) << c.how;
    }
}

// Leaving the button does not cancel the press: the click depends on where the finger lifts, not
// on the path it took.
TEST_F(PointerTest, DraggingOffAndBackOntoTheButtonStillClicks) {
    input.PointerDown(0, overA);
    engine.Tick();
    input.PointerMove(0, overPanelOnly);
    engine.Tick();
    input.PointerMove(0, overA);
    engine.Tick();
    input.PointerUp(0, overA);
    engine.Tick();
    EXPECT_EQ(log, (Log{"A.Enter", "A.Down", "A.Exit", "A.Enter", "A.Up", "A.Click", "A.Exit"}));
}

// Enter and Exit go to the hit object's whole parent chain, innermost first. Down stops at A, so
// the panel hears of no press there, though it takes one itself when hit directly.
TEST_F(PointerTest, EnterAndExitReachEveryAncestorButDownAndClickStopAtTheFirstHandler) {
    panel->AddComponent<Recorder>()->log = &log;
    // Centred in the 300 by 150 button, so overA hits the icon and the events have to climb to A.
    GameObject* icon = Panel("icon", buttonA, {150, 75}, {60, 60});  // no handlers of its own
    Tap(overA);
    EXPECT_EQ(TopmostAt(overA), icon);
    EXPECT_EQ(log,
              (Log{"A.Enter", "panel.Enter", "A.Down", "A.Up", "A.Click", "A.Exit", "panel.Exit"}));
    log.clear();
    Tap(overPanelOnly);
    EXPECT_EQ(log, (Log{"panel.Enter", "panel.Down", "panel.Up", "panel.Click", "panel.Exit"}));
}

// The press still has to be remembered for somebody when no Down handler exists up the chain; here
// the object with the click handler takes that part.
TEST_F(PointerTest, ClickGoesToTheClickHandlerWhenNothingTakesTheDown) {
    struct ClickOnly : Component, IPointerClickHandler {
        int clicks = 0;
        void OnPointerClick(const PointerEventData&) override { ++clicks; }
    };
    GameObject* c = Panel("clickOnly", panel, {500, 900}, {100, 80});
    auto* handler = c->AddComponent<ClickOnly>();
    Tap(c->GetComponent<UIRect>()->ScreenRect().center());
    EXPECT_EQ(handler->clicks, 1);
}

TEST_F(PointerTest, DisabledComponentGetsNoEventsAndTheEventGoesOnUpTheChain) {
    Rec(buttonA).SetEnabled(false);
    Tap(overA);
    // Nothing else on the chain listens yet, so the events find no receiver. The panel's recorder,
    // added next, then picks up the same tap.
    EXPECT_TRUE(log.empty());

    panel->AddComponent<Recorder>()->log = &log;
    Tap(overA);
    EXPECT_EQ(log, (Log{"panel.Enter", "panel.Down", "panel.Up", "panel.Click", "panel.Exit"}));
}

// The press stays with A and is not handed to another handler on release. Since A is disabled by
// then, Up, Click and Exit are all dropped.
TEST_F(PointerTest, ButtonDisabledWhilePressedGetsNeitherUpNorClick) {
    input.PointerDown(0, overA);
    engine.Tick();
    Rec(buttonA).SetEnabled(false);
    input.PointerUp(0, overA);
    engine.Tick();
    EXPECT_EQ(log, (Log{"A.Enter", "A.Down"}));
}

// A spans x 190 to 490 at full scale and 265 to 415 at half scale, so x 480 falls outside. No
// input arrives in the second frame, so the hover has to be tested again on every Tick.
TEST_F(PointerTest, HoverFollowsAnElementThatShrinksUnderAStillFinger) {
    const Vec2 nearEdge{480, 960};  // inside A at scale 1, outside at 0.5
    input.PointerDown(0, nearEdge);
    engine.Tick();
    buttonA->transform().SetLocalScale({0.5f, 0.5f, 1});
    engine.Tick();
    EXPECT_EQ(log, (Log{"A.Enter", "A.Down", "A.Exit"}));
}

// Unlike a finger, the mouse stays over the button after its release, so Exit waits until the
// cursor moves away. Enter needs no press either.
TEST_F(PointerTest, MouseHoversEntersAndExitsAndClicksWithoutExitingOnRelease) {
    input.MouseMove(overPanelOnly);
    engine.Tick();
    input.MouseMove(overA);
    engine.Tick();
    EXPECT_EQ(log, (Log{"A.Enter"}));
    input.MouseDown(0, overA);
    engine.Tick();
    input.MouseUp(0, overA);
    engine.Tick();
    EXPECT_EQ(log, (Log{"A.Enter", "A.Down", "A.Up", "A.Click"}));
    EXPECT_EQ(Rec(buttonA).lastClick.pointerId, input::kMouseFinger);
    EXPECT_FALSE(Rec(buttonA).lastClick.isTouch);
    input.MouseDown(1, overA);  // the right button is not a pointer press
    engine.Tick();
    input.MouseMove(overB);
    engine.Tick();
    EXPECT_EQ(log, (Log{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit", "B.Enter"}));
}

// Covers destruction from inside a handler, in two ways: A goes at once during its Click, and B
// through the engine during its Down. Whatever was still due to them, such as Exit, or B's Up and
// Click, must be dropped and not sent to an object that is gone.
TEST_F(PointerTest, HandlersMayDestroyTheirOwnObjectMidSequence) {
    Rec(buttonA).after = [&](const char* kind) {
        if (std::string(kind) == "Click") DestroyImmediate(buttonA);
    };
    Rec(buttonB).after = [&](const char* kind) {
        if (std::string(kind) == "Down") engine.Destroy(buttonB);
    };
    Tap(overA);
    EXPECT_EQ(log, (Log{"A.Enter", "A.Down", "A.Up", "A.Click"})) << "no exit to a dead object";
    log.clear();
    Tap(overB);
    EXPECT_EQ(log, (Log{"B.Enter", "B.Down"}));
    // A second tap at the same place now falls through to the panel, so the log stays as it was.
    Tap(overB);
    EXPECT_EQ(log, (Log{"B.Enter", "B.Down"})) << "B is gone and the panel has no handler";
}

TEST_F(PointerTest, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
    struct Thrower : Component, IPointerDownHandler {
        void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    // Added after the Recorder on the same object, so one Down reaches both a handler that logs
    // and one that throws.
    buttonA->AddComponent<Thrower>();
    HoverOnly* hover = buttonA->AddComponent<HoverOnly>();
    hover->log = &log;
    EXPECT_NO_THROW(Tap(overA));
    // Enter and Exit appear twice because Recorder and HoverOnly both log under A's name. Up and
    // Click still follow, so the exception did not lose the press.
    EXPECT_EQ(log, (Log{"A.Enter", "A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit", "A.Exit"}));
}

// Hover and press are kept per pointer id, so lifting finger 1 first leaves finger 0's press on A
// intact. Within one Tick the events follow the order of the inputs, A's pair before B's.
TEST_F(PointerTest, TwoFingersOnTwoButtonsClickBoth) {
    input.PointerDown(0, overA);
    input.PointerDown(1, overB);
    engine.Tick();
    input.PointerUp(1, overB);
    engine.Tick();
    input.PointerUp(0, overA);
    engine.Tick();
    EXPECT_EQ(log, (Log{"A.Enter", "A.Down", "B.Enter", "B.Down", "B.Up", "B.Click", "B.Exit",
                        "A.Up", "A.Click", "A.Exit"}));
}
