// Hit test: every raycast-target image under a point, topmost first.
#include <functional>

#include "UiFixture.h"
#include "platform/core/Shorthands.h"

using namespace engine;
using namespace engine::ui;

namespace {
// Reduces the hits to object names in their original order, so one comparison checks both which
// elements were hit and how they stack, and a failure prints readable names.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.gameObject->name());
    return out;
}
using Names_t = std::vector<std::string>;
}  // namespace

// With the canvas at 1 unit per pixel, the button spans x 340 to 740 and y 860 to 1060. The icon's
// centre is measured from the button's bottom-left corner, so it lands on 340 + 200 = 540 and 860
// + 100 = 960. The side panel spans x 800 to 1000 and so never overlaps the button.
struct StackTest : UiTest {
    // background (whole canvas) <- button <- icon; a sibling panel after the button.
    GameObject* background = nullptr;
    GameObject* button = nullptr;
    GameObject* icon = nullptr;
    // Inside all three nested elements: the icon covers x 490 to 590 and y 910 to 1010.
    const Vec2 overIcon{540, 960};
    // x = 400 is right of the button's edge at 340 but left of the icon's at 490.
    const Vec2 overButtonOnly{400, 960};

    StackTest() { Build(); }
    // Also called again by a test after it destroys the background. Each call overwrites the three
    // pointers, so copies taken earlier would dangle.
    void Build() {
        background = Panel("background", canvasObject, {540, 960}, {1080, 1920});
        button = Panel("button", background, {540, 960}, {400, 200});
        icon = Panel("icon", button, {200, 100}, {100, 100});
        Panel("side", background, {900, 960}, {200, 200});
    }
};

TEST_F(StackTest, ReturnsEveryElementUnderThePointTopmostFirst) {
    EXPECT_EQ(Names(RaycastAll(overIcon)), (Names_t{"icon", "button", "background"}));
    EXPECT_EQ(Names(RaycastAll(overButtonOnly)), (Names_t{"button", "background"}));
    EXPECT_EQ(Names(RaycastAll({900, 960})), (Names_t{"side", "background"}));
    EXPECT_EQ(TopmostAt(overIcon), icon);
    EXPECT_TRUE(IsPointerOverUI(overIcon));
    // The background fills the canvas from x = 0, so one pixel to the left leaves nothing to hit.
    EXPECT_TRUE(RaycastAll({-1, 960}).empty()) << "off the canvas";
    EXPECT_FALSE(IsPointerOverUI({-1, 960}));
    const auto hits = RaycastAll(overIcon);
    EXPECT_EQ(hits[0].image, icon->GetComponent<Image>());
    EXPECT_EQ(hits[0].canvas, canvas);
    // The rect is the icon's own, resolved through its parents: 540 - 50 = 490 and 960 - 50 = 910.
    EXPECT_EQ(hits[0].rect.min, Vec2(490, 910));
}

// Taking the button's image out of play leaves its child hittable, whereas deactivating the
// button's object takes the icon with it. The two canvas cases remove the whole stack.
TEST_F(StackTest, HiddenElementsAreSkippedAndInactiveObjectsHideTheirChildren) {
    struct Case {
        const char* how;
        // Takes the fixture as a parameter because the button is a new object in each round; the
        // lambda must read the pointer when it runs, not when the table is built.
        std::function<void(StackTest&)> hide;
        Names_t expected;
    };
    const Case cases[] = {
        {"image disabled",
         [](StackTest& t) { t.button->GetComponent<Image>()->SetEnabled(false); },
         {"icon", "background"}},
        {"not a raycast target",
         [](StackTest& t) { t.button->GetComponent<Image>()->raycastTarget = false; },
         {"icon", "background"}},
        {"image destroyed",
         [](StackTest& t) { DestroyImmediate(t.button->GetComponent<Image>()); },
         {"icon", "background"}},
        {"object inactive", [](StackTest& t) { t.button->SetActive(false); }, {"background"}},
        {"canvas disabled", [](StackTest& t) { t.canvas->SetEnabled(false); }, {}},
        {"canvas object inactive", [](StackTest& t) { t.canvasObject->SetActive(false); }, {}},
    };
    for (const Case& c : cases) {
        c.hide(*this);
        EXPECT_EQ(Names(RaycastAll(overIcon)), c.expected) << c.how;
        // Rebuild a fresh stack for the next case.
        DestroyImmediate(background);
        // The canvas is not part of the stack and survives its destruction, so what the last two
        // cases switch off has to be switched on again here.
        canvasObject->SetActive(true);
        canvas->SetEnabled(true);
        Build();
    }
}

// Both elements sit where a hit would be expected: the label has a rect covering the point but no
// image, and the bare object has an image but no UIRect.
TEST_F(UiTest, TextLabelsAndImagesWithoutARectNeverBlock) {
    GameObject* label = Element("label", canvasObject, {540, 960}, {400, 100});
    label->AddComponent<Text>()->text = "Tap to start";
    GameObject* bare = engine.CreateGameObject("bare");
    bare->transform().SetParent(&canvasObject->transform(), false);
    bare->AddComponent<Image>();
    EXPECT_FALSE(IsPointerOverUI({540, 960}));
}

// Both panels cover the same area, so the canvases' order alone decides. The fixture's canvas is
// the older one and first wins with 5 against the default, then loses to 10.
TEST_F(UiTest, HigherSortOrderCanvasIsOnTopWhateverTheCreationOrder) {
    canvas->sortOrder = 5;
    Panel("front", canvasObject, {540, 960}, {200, 200});
    GameObject* otherObject = engine.CreateGameObject("Overlay");
    auto* other = otherObject->AddComponent<Canvas>();
    Panel("back", otherObject, {540, 960}, {200, 200});
    EXPECT_EQ(Names(RaycastAll({540, 960})), (Names_t{"front", "back"}));
    // No Tick follows, so the hit test has to pick up a changed sort order on the very next call.
    other->sortOrder = 10;
    EXPECT_EQ(Names(RaycastAll({540, 960})), (Names_t{"back", "front"}));
}

// As a later child of the same canvas, the inner panel would normally lie above the outer one. Its
// own canvas with order -1 puts it below, and the exact list also proves that the outer canvas
// does not report it a second time.
TEST_F(UiTest, NestedCanvasIsOrderedOnItsOwn) {
    Panel("outer", canvasObject, {540, 960}, {200, 200});
    GameObject* innerObject = Element("inner canvas", canvasObject, {0, 0}, {1, 1});
    auto* inner = innerObject->AddComponent<Canvas>();
    inner->sortOrder = -1;
    Panel("inner", innerObject, {540, 960}, {200, 200});
    EXPECT_EQ(Names(RaycastAll({540, 960})), (Names_t{"outer", "inner"}))
        << "each element once, the lower-order canvas below";
}

// Half the width is 200, so the right edge starts at 540 + 200 = 740 and x = 720 is inside. At
// scale 0.9 the half width is 180 and the edge moves to 720: that point now misses, while 710
// still hits.
TEST_F(UiTest, ScalingAnElementShrinksWhereItIsHit) {
    GameObject* button = Panel("button", canvasObject, {540, 960}, {400, 200});
    const Vec2 nearEdge{720, 960};
    EXPECT_TRUE(IsPointerOverUI(nearEdge));
    button->transform().SetLocalScale({0.9f, 0.9f, 1});  // a press tween's end
    EXPECT_FALSE(IsPointerOverUI(nearEdge));
    EXPECT_TRUE(IsPointerOverUI({710, 960}));
}

TEST_F(UiTest, PrimaryPointerHitTestFollowsInput) {
    Panel("button", canvasObject, {540, 960}, {400, 200});
    input.PointerDown(0, {540, 960});
    // The overload without a point reads the pointer's state from the input system, so each
    // pointer event is followed by a frame before it is checked.
    engine.Tick();
    EXPECT_TRUE(IsPointerOverUI());
    input.PointerMove(0, {100, 100});
    engine.Tick();
    EXPECT_FALSE(IsPointerOverUI());
}

TEST_F(UiTest, CentredButtonStaysUnderTheSameNormalisedPointOnEveryScreen) {
    GameObject* centred = Panel("centred", canvasObject, {0, 0}, {200, 100});
    auto* r = centred->GetComponent<UIRect>();
    // Panel anchors to the parent's bottom-left corner. With both anchors moved to the middle, the
    // anchored position of zero means the centre of the canvas.
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    struct Case {
        Vec2 normalised;
        bool hit;
    };
    // Half the button is 100 / 1080 = 0.0926 of the width, 50 / 1920 = 0.026 of the height.
    const Case points[] = {{{0.5f, 0.5f}, true},
                           {{0.59f, 0.5f}, true},
                           {{0.6f, 0.5f}, false},
                           {{0.5f, 0.52f}, true},
                           {{0.5f, 0.53f}, false}};
    // The screens are half and full reference size with the same shape. At 1080 wide the button's
    // right edge is at 640: 0.59 gives 637.2 and hits, 0.6 gives 648 and misses. At 540 wide these
    // numbers all halve, so the outcome is the same.
    for (Vec2 screen : {Vec2(540, 960), Vec2(1080, 1920)}) {
        input.SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        for (const Case& c : points) {
            const Vec2 px = c.normalised * screen;
            const bool overCentred = TopmostAt(px) == centred;
            EXPECT_EQ(overCentred, c.hit) << screen.x << "x" << screen.y << " at ("
                                          << c.normalised.x << ", " << c.normalised.y << ")";
        }
    }
    // A taller screen with the width matched: the canvas grows, the button stays centred.
    input.SetScreenSize(1080, 2340);
    // The width is unchanged, so the edge is still at x = 640 and the same two fractions fall on
    // either side of it.
    EXPECT_EQ(TopmostAt(Vec2(0.59f, 0.5f) * Vec2(1080, 2340)), centred);
    EXPECT_NE(TopmostAt(Vec2(0.6f, 0.5f) * Vec2(1080, 2340)), centred);
}

// Parents come before their children and siblings keep their creation order. The element with a
// disabled image and the one with neither image nor text add no item, which leaves three of the
// five.
TEST_F(UiTest, DrawListIsBackToFrontWithImagesAndLabels) {
    GameObject* panel = Panel("panel", canvasObject, {540, 960}, {800, 800});
    GameObject* label = Element("label", panel, {400, 700}, {600, 100});
    label->AddComponent<Text>()->text = "Level 3";
    GameObject* hidden = Panel("hidden", panel, {400, 400}, {100, 100});
    hidden->GetComponent<Image>()->SetEnabled(false);
    GameObject* button = Panel("button", panel, {400, 200}, {300, 120});
    button->AddComponent<Text>()->text = "NEXT";
    Element("spacer", panel, {0, 0}, {10, 10});

    std::vector<DrawItem> items;
    CollectDrawList(items);
    // An ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].object, panel);
    EXPECT_NE(items[0].image, nullptr);
    EXPECT_EQ(items[0].text, nullptr);
    EXPECT_EQ(items[1].object, label);
    EXPECT_EQ(items[1].image, nullptr);
    EXPECT_EQ(items[1].text->text, "Level 3");
    // An object with both an image and a text yields one item that carries both pointers, not two
    // items.
    EXPECT_EQ(items[2].object, button);
    EXPECT_NE(items[2].image, nullptr);
    EXPECT_NE(items[2].text, nullptr);
    // The panel's bottom-left corner is (540 - 400, 960 - 400) = (140, 560). The button's centre
    // is therefore (540, 760), and taking off half its size of 300 by 120 gives (390, 700).
    EXPECT_EQ(items[2].rect.min, Vec2(390, 700));
    EXPECT_EQ(items[2].canvas, canvas);
}
