// The liquid as the game draws it: the real game binary's app in an offscreen window, a
// scene of the shipped droplet template poured into a glass beside one droplet resting on
// a ledge, read back once everything has settled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "platform/core/GameObject.h"
#include "platform/display/RenderSystem.h"
#include "platform/display/SceneRenderer.h"
#include "platform/graphics/Camera.h"
#include "tests/gamerender/SceneApp.h"
#include "tests/support/LiquidPalette.h"

namespace gamerender_test {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kGlassHalf = 2.7f;  // a glass as wide as level 2's
constexpr float kGlassFloor = -6.0f;
constexpr float kGlassTop = -2.5f;  // the settled liquid is looked for from here down
constexpr float kWallTop = 6.5f;
const engine::Vec2 kLone(3.8f, 1.0f);  // where the lone droplet rests

/// A wall from a to b, drawn 0.12 m thick on its right-hand side.
nlohmann::json Edge(int id, const char* name, engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 d = glm::normalize(b - a), side = engine::Vec2(d.y, -d.x) * 0.12f;
    return {
        {"id", id},
        {"name", name},
        {"components",
         {{{"type", "EdgeCollider2D"}, {"points", {{a.x, a.y}, {b.x, b.y}}}, {"friction", 0.0}},
          {{"type", "ShapeRenderer"},
           {"shape", "Polygon"},
           {"points",
            {{a.x, a.y}, {b.x, b.y}, {b.x + side.x, b.y + side.y}, {a.x + side.x, a.y + side.y}}},
           {"color", "#8d99ae"}}}}};
}

/// A scene with the game's camera, a glass, a ledge with one droplet on it, and droplets
/// falling into the glass from a block above its left side.
nlohmann::json LiquidScene() {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back(GameCamera("#95d5b2", "#e9f8ef"));
    // The walls rise above the falling block, so no splash leaves the glass.
    objects.push_back(Edge(2, "Glass L", {-kGlassHalf, kWallTop}, {-kGlassHalf, kGlassFloor}));
    objects.push_back(
        Edge(3, "Glass floor", {-kGlassHalf, kGlassFloor}, {kGlassHalf, kGlassFloor}));
    objects.push_back(Edge(4, "Glass R", {kGlassHalf, kGlassFloor}, {kGlassHalf, kWallTop}));
    objects.push_back(Edge(5, "Ledge", {kLone.x - 0.6f, kLone.y}, {kLone.x + 0.6f, kLone.y}));
    // The glass's area from its floor up, with the still water the levels' glasses have.
    objects.push_back({{"id", 6},
                       {"name", "Inside"},
                       {"position", {0, 0.5f * (kGlassTop + kGlassFloor) + 0.5f, 0}},
                       {"components",
                        {{{"type", "BoxCollider2D"},
                          {"isTrigger", true},
                          {"size", {2 * kGlassHalf, kGlassTop - kGlassFloor + 1.0f}}},
                         {{"type", "StillWater"}}}}});
    int id = 100;
    objects.push_back({{"id", id++},
                       {"template", "Templates/Droplet"},
                       {"name", "Droplet"},
                       {"position", {kLone.x, kLone.y + 0.12f, 0}}});
    // 14 columns x 30 rows, a little apart, leaning on the left wall: poured from one side.
    for (int row = 0; row < 30; ++row)
        for (int col = 0; col < 14; ++col)
            objects.push_back(
                {{"id", id++},
                 {"template", "Templates/Droplet"},
                 {"name", "Droplet"},
                 {"position", {-2.5f + 0.23f * col + 0.05f * (row % 2), -1.5f + 0.23f * row, 0}}});
    return {{"objects", objects}};
}

struct LiquidRun : SceneFrame {
    glm::vec2 lone{0};        // the lone droplet's centre on screen, top-left origin
    float dropletPixels = 0;  // a droplet's drawn radius on screen
    float metre = 0;          // pixels per metre at the glass
    int glassLeft = 0, glassRight = 0, glassTopRow = 0, glassFloorRow = 0;
};

LiquidRun Play() {
    LiquidRun run;
    const SceneApp app = StartSceneApp(LiquidScene(), "LiquidLook", {.seed = 5}, run.skipReason);
    if (!app) return run;
    auto* draw = app->engine().GetSystem<engine::display::RenderSystem>();
    if (!draw) {
        run.failure = "no render system";
        return run;
    }
    // Long enough for the block to fall, spread and come to rest.
    for (int frame = 0; frame < 60 * 9 && app->Step(); ++frame) {
    }
    run.frame = draw->renderer().ReadPixels();
    const auto look = LookOfScene(run.failure);
    if (!look) return run;
    const engine::graphics::Camera* camera = look->camera;
    run.liquid = look->liquid;
    run.lone = ToPixel(*camera, kLone + engine::Vec2(0, 0.1f));
    run.metre = ToPixel(*camera, {1, 0}).x - ToPixel(*camera, {0, 0}).x;
    run.dropletPixels = 0.1f * run.metre;
    run.glassLeft = static_cast<int>(ToPixel(*camera, {-kGlassHalf, 0}).x);
    run.glassRight = static_cast<int>(ToPixel(*camera, {kGlassHalf, 0}).x);
    run.glassTopRow = static_cast<int>(ToPixel(*camera, {0, kGlassTop}).y);
    run.glassFloorRow = static_cast<int>(ToPixel(*camera, {0, kGlassFloor}).y);
    RemoveSceneFolders();
    return run;
}

const LiquidRun& TheRun() {
    static const LiquidRun run = Play();
    return run;
}

class LiquidFrameTest : public ::testing::Test {
  protected:
    void SetUp() override { RequireFrame(run, kWidth); }
    bool IsLiquid(int x, int y) const { return IsLiquidPixel(run, x, y); }
    const LiquidRun& run = TheRun();
};

TEST_F(LiquidFrameTest, ALoneDropletIsASmallBeadInTheLiquidsPalette) {
    ASSERT_GE(run.dropletPixels, 3.0f) << "droplets drawn too small to look at";
    const int cx = static_cast<int>(run.lone.x), cy = static_cast<int>(run.lone.y);
    // Off the blended edge (two pixels: the field is drawn at half the frame's size).
    const int inner = static_cast<int>(run.dropletPixels) - 2;
    float worst = 0, luma = 0;
    int n = 0;
    for (int y = cy - inner; y <= cy + inner; ++y)
        for (int x = cx - inner; x <= cx + inner; ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > inner * inner) continue;
            const glm::vec3 c = PixelAt(run.frame, x, y);
            worst = std::max(worst, test_support::PaletteDistance(c, run.liquid));
            luma += test_support::Luma(c);
            ++n;
        }
    ASSERT_GT(n, 0);
    EXPECT_LT(worst, 12.0f) << "a pixel of the lone droplet outside the liquid's palette";
    EXPECT_GE(luma / n, test_support::Luma(run.liquid * 255.0f) - 8.0f) << "a dark marble";
    // A bead, not a blob: background a little way beside it.
    for (int dx : {-1, 1})
        EXPECT_FALSE(IsLiquid(cx + dx * static_cast<int>(2.5f * run.dropletPixels), cy));
}

TEST_F(LiquidFrameTest, TheSettledSurfaceRowIsLevel) {
    // The top liquid row of every pixel column across the glass, clear of its walls.
    const int margin = static_cast<int>(3 * run.dropletPixels);
    std::vector<int> tops;
    for (int x = run.glassLeft + margin; x < run.glassRight - margin; ++x) {
        int y = run.glassTopRow - static_cast<int>(run.metre);  // above the glass's rim
        while (y < run.glassFloorRow && !IsLiquid(x, y)) ++y;
        ASSERT_LT(y, run.glassFloorRow) << "no liquid in column " << x;
        tops.push_back(y);
    }
    const auto [lo, hi] = std::minmax_element(tops.begin(), tops.end());
    // Within two droplet diameters, as the droplets' own positions are.
    EXPECT_LE(*hi - *lo, static_cast<int>(4 * run.dropletPixels + 0.5f))
        << "surface rows " << *lo << " to " << *hi;
    // And the liquid fills the glass below its surface, in its palette.
    const int x = (run.glassLeft + run.glassRight) / 2;
    for (int y = *hi + 2; y < run.glassFloorRow - 2; ++y)
        EXPECT_TRUE(IsLiquid(x, y)) << "row " << y;
}

}  // namespace
}  // namespace gamerender_test
