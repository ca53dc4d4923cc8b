// Canvas scaling and rect layout: anchors, pivot, anchored position, size delta, scales.
#include <cmath>

#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {
void ExpectRect(const Rect& r, Vec2 min, Vec2 size, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3) << what;
    EXPECT_NEAR(r.size.x, size.x, 1e-3) << what;
    EXPECT_NEAR(r.size.y, size.y, 1e-3) << what;
}
}  // namespace

// The scale blends the screen's width ratio and height ratio to the 1080x1920 reference by the
// weight, and the canvas size is the screen divided by that scale. For 1080x2340 with height
// matched, 2340 / 1920 = 1.21875 and 1080 / 1.21875 = 886.154.
TEST_F(UiTest, ScaleFactorMatchesWidthHeightOrABlend) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
        Vec2 canvasSize;
    };
    // In the blend case the ratios are 2160 / 1080 = 2 and 1920 / 1920 = 1. Halfway in log space
    // gives sqrt(2 * 1) = 1.414, where a plain average would give 1.5; 2160 / 1.414 is then
    // 1527.35.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f, {1080, 1920}},
        {{540, 960}, 0.0f, 0.5f, {1080, 1920}},
        {{540, 960}, 1.0f, 0.5f, {1080, 1920}},
        {{1080, 2340}, 0.0f, 1.0f, {1080, 2340}},                     // taller phone, width matched
        {{1080, 2340}, 1.0f, 1.21875f, {886.154f, 1920}},             // height matched
        {{2160, 1920}, 0.5f, std::sqrt(2.0f), {1527.35f, 1357.65f}},  // log-space blend
        {{1080, 1920}, 7.0f, 1.0f, {1080, 1920}},                     // match clamps to 0..1
    };
    for (const Case& c : cases) {
        // All cases share the fixture's canvas, so the weight is set anew for each one.
        canvas->heightWeight = c.match;
        const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) +
                                 " match " + std::to_string(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(c.screen), c.scale, 1e-4) << what;
        // A wider tolerance than for the scale, because the expected sizes are written rounded.
        EXPECT_NEAR(canvas->Size(c.screen).x, c.canvasSize.x, 0.01) << what;
        EXPECT_NEAR(canvas->Size(c.screen).y, c.canvasSize.y, 0.01) << what;
    }
}

// A rect's size is its anchors' span of the parent plus sizeDelta, and its pivot sits at the
// anchor point moved by anchoredPosition, with y growing upwards. For the top-right corner on
// 1920, the pivot lands at (1080 - 20, 1920 - 30) = (1060, 1890); as it is the rect's own
// top-right, taking off 100x50 gives a min of (960, 1840).
TEST_F(UiTest, AnchorsPivotAndOffsetsPlaceTheRectAtTwoScreenSizes) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        // In canvas units: the canvas is 1080 wide on both screens and only its height differs.
        Vec2 min1920, min2340;  // expected rect min on each screen
        Vec2 size1920, size2340;
    };
    const Case cases[] = {
        {"centred fixed",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {440, 910},
         {440, 1120},
         {200, 100},
         {200, 100}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-100, -200},
         {50, 100},
         {50, 100},
         {980, 1720},
         {980, 2140}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {100, 50},
         {960, 1840},
         {960, 2260},
         {100, 50},
         {100, 50}},
        {"bottom bar",
         {0, 0},
         {1, 0},
         {.5f, 0},
         {0, 40},
         {-40, 120},
         {20, 40},
         {20, 40},
         {1040, 120},
         {1040, 120}},
        {"offset pivot",
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {10, 20},
         {100, 100},
         {550, 980},
         {550, 1190},
         {100, 100},
         {100, 100}},
    };
    for (const Case& c : cases) {
        GameObject* o = engine.CreateGameObject(c.name);
        o->transform().SetParent(&canvasObject->transform(), false);
        auto* r = o->AddComponent<UIRect>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.anchoredPosition;
        r->sizeDelta = c.sizeDelta;
        // Set for every case, since the previous one leaves the screen at 540x1170.
        input.SetScreenSize(1080, 1920);
        ExpectRect(r->CanvasRect(), c.min1920, c.size1920, std::string(c.name) + " @1920");
        input.SetScreenSize(1080, 2340);
        ExpectRect(r->CanvasRect(), c.min2340, c.size2340, std::string(c.name) + " @2340");
        // The scale factor is 540 / 1080 = 0.5 here, so screen pixels are half the canvas units:
        // the centred case's min (440, 1120) becomes (220, 560).
        input.SetScreenSize(540, 1170);  // same canvas as 1080x2340, half the pixels
        ExpectRect(r->ScreenRect(), c.min2340 * 0.5f, c.size2340 * 0.5f,
                   std::string(c.name) + " screen px @540x1170");
    }
}

TEST_F(UiTest, ScalesApplyAboutEachPivotDownTheParentChain) {
    GameObject* panel = Element("panel", canvasObject, {540, 960}, {400, 400});
    GameObject* corner = engine.CreateGameObject("corner");
    corner->transform().SetParent(&panel->transform(), false);
    auto* r = corner->AddComponent<UIRect>();
    // Pins the child's top-right corner to the panel's. The panel spans (340, 760) to (740, 1160),
    // so a 100x100 child starts at (640, 1060).
    r->anchorMin = r->anchorMax = r->pivot = {1, 1};
    r->sizeDelta = {100, 100};
    ExpectRect(r->CanvasRect(), {640, 1060}, {100, 100}, "unscaled");

    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(panel->GetComponent<UIRect>()->CanvasRect(), {440, 860}, {200, 200},
               "panel shrinks about its centre");
    // The shrunk panel's top-right corner is now (640, 1060). The child's pivot stays on it, and
    // its size halves to 50, hence (590, 1010).
    ExpectRect(r->CanvasRect(), {590, 1010}, {50, 50}, "child follows the parent's scale");

    // The scales multiply to 0.5 * 2 = 1, so the child is 100x100 again, growing down and left
    // from its fixed pivot at (640, 1060).
    corner->transform().SetLocalScale({2, 2, 1});
    ExpectRect(r->CanvasRect(), {540, 960}, {100, 100}, "child grows about its own pivot");
    EXPECT_EQ(r->Size(), Vec2(100, 100)) << "the unscaled size ignores scales";

    // A negative x scale flips the rect across its pivot: it now runs right from 640 to 690, so
    // min.x is the pivot itself and the width is still reported as 50.
    corner->transform().SetLocalScale({-1, 1, 1});
    ExpectRect(r->CanvasRect(), {640, 1010}, {50, 50}, "a mirrored rect keeps a positive size");
}

TEST_F(UiTest, PlainObjectsPassTheirParentRectThroughAndOutsideCanvasIsEmpty) {
    GameObject* panel = Element("panel", canvasObject, {540, 960}, {400, 400});
    // The group has no UIRect of its own, so the fill below it must stretch over the panel's rect.
    GameObject* group = engine.CreateGameObject("group");
    group->transform().SetParent(&panel->transform(), false);
    GameObject* fill = engine.CreateGameObject("fill");
    fill->transform().SetParent(&group->transform(), false);
    auto* r = fill->AddComponent<UIRect>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
    ExpectRect(r->CanvasRect(), {340, 760}, {400, 400}, "stretches over the panel");
    EXPECT_EQ(r->canvas(), canvas);

    GameObject* loose = engine.CreateGameObject("loose");
    // Left at its defaults, the rect is 100x100 with a centred pivot. With an empty parent the
    // pivot falls on the origin, which puts min at (-50, -50).
    auto* lr = loose->AddComponent<UIRect>();
    EXPECT_EQ(lr->canvas(), nullptr);
    ExpectRect(lr->CanvasRect(), {-50, -50}, {100, 100}, "no canvas: placed in an empty parent");
}

TEST_F(UiTest, TopDownRectMeasuresFromTheTopEdge) {
    // The rect's top edge is at 1500 + 300 = 1800 from the bottom, so it lies 1920 - 1800 = 120
    // below the top; x and size do not change.
    const Rect r = ToTopDown({{100, 1500}, {200, 300}}, {1080, 1920});
    EXPECT_EQ(r.min, Vec2(100, 120));
    EXPECT_EQ(r.size, Vec2(200, 300));
}
