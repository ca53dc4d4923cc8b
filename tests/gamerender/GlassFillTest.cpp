// A glass at its fullest as the game draws it, one case a level: the glass of the level's
// last stage (bar, walls, drawing and leveller, from the level's own file) in the real app at
// 540x960, as many droplets as its counter's target poured in as a block and left to settle.
// The water must be one body (no enclosed hole over 0.5 % of its area) and never drawn past
// the glass's inner outline below its rim, nor under its bottom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/display/RenderSystem.h"
#include "platform/graphics/Camera.h"
#include "tests/gamerender/SceneApp.h"

namespace gamerender_test {
namespace {

using nlohmann::json;

constexpr int kWidth = 540;
constexpr double kSettleSeconds = 7.0;
constexpr double kMostHoleShare = 0.005;
constexpr float kDropletGap = 0.23f;  // the poured block's spacing, a little apart

// What of the glass a picture needs; the counter, its label and the bar's bending stay out.
const std::set<std::string> kKeptComponents = {"EdgeCollider2D", "BoxCollider2D", "ShapeRenderer",
                                               "SkinnedMeshRenderer"};

/// The glass of a level, where the scene draws it.
struct Glass {
    engine::Vec3 center{0};  // the drawn glass, world
    engine::Vec2 half{0};
    float wall = 0;
    float floorY = 0;  // the bar's top face, world
    float barDepth = 0;
    int target = 0;  // droplets at its fullest
};

/// Pixel box of the glass, top-left origin: its drawn rect, its inner outline, its floor.
struct GlassPixels {
    int outerLeft = 0, outerRight = 0, rimRow = 0, floorRow = 0;
    float innerLeft = 0, innerRight = 0;  // the inner outline's edges, in pixels
};

struct FillRun : SceneFrame {
    GlassPixels glass;
};

json ReadLevel(int level) {
    std::ifstream in(std::string(DROPLETS_SOURCE_ASSETS) + "/resources/Levels/" +
                     std::to_string(level) + ".json");
    return json::parse(in);
}

/// The last stage's container and everything under it, re-rooted where the first stage's
/// stands (in the camera's view), with only the components a picture of it needs.
json GlassObjects(const json& level, Glass& glass) {
    const json* container = nullptr;
    for (const json& o : level["objects"])
        if (o["name"] == "Container") container = &o;  // the last stage's is the last
    if (!container) return json::array();              // no glass: Fill says so
    std::set<int> inside = {container->at("id").get<int>()};
    json objects = json::array();
    json root = {{"id", 2}, {"name", "Container"}, {"position", container->at("position")}};
    objects.push_back(root);
    const engine::Vec2 at(root["position"][0].get<float>(), root["position"][1].get<float>());
    for (const json& o : level["objects"]) {
        if (!o.contains("parent") || !inside.count(o["parent"].get<int>())) continue;
        if (o.value("active", true) == false) continue;
        inside.insert(o["id"].get<int>());
        json copy = o;
        copy["id"] = 1000 + o["id"].get<int>();
        copy["parent"] = o["parent"] == container->at("id") ? 2 : 1000 + o["parent"].get<int>();
        json components = json::array();
        for (json c : o.value("components", json::array())) {
            if (!kKeptComponents.count(c["type"])) continue;
            c.erase("id");
            if (c["type"] == "ShapeRenderer" && c.value("material", "") == "Glass") {
                const engine::Vec3 p(o["position"][0].get<float>(), o["position"][1].get<float>(),
                                     o["position"][2].get<float>());
                glass.center = engine::Vec3(at, 0) + p;
                glass.half =
                    0.5f * engine::Vec2(c["size"][0].get<float>(), c["size"][1].get<float>());
                glass.wall = c["outlineWidth"].get<float>();
            }
            if (c["type"] == "SkinnedMeshRenderer" && o["name"] == "Bar")
                glass.barDepth = c["mesh"]["depth"].get<float>();
            if (c["type"] == "EdgeCollider2D" && o["name"] == "Bar")
                glass.floorY = at.y + c["points"][0][1].get<float>();
            components.push_back(c);
        }
        for (const json& c : o.value("components", json::array()))
            if (c["type"] == "LevelEndDropletCounter") glass.target = c["max"].get<int>();
        copy["components"] = components;
        objects.push_back(copy);
    }
    return objects;
}

/// The glass with its target's worth of droplets in a block over it, from its floor up.
json FillScene(int level, Glass& glass) {
    json objects = GlassObjects(ReadLevel(level), glass);
    objects.insert(objects.begin(), GameCamera("#fde2c8", "#fff6ee"));
    const float inner = glass.half.x - 0.2f;
    const int columns = static_cast<int>(2 * inner / kDropletGap);
    for (int k = 0; k < glass.target; ++k) {
        const int row = k / columns, col = k % columns;
        objects.push_back({{"id", 5000 + k},
                           {"template", "Templates/Droplet"},
                           {"name", "Droplet"},
                           {"position",
                            {glass.center.x - inner + kDropletGap * col + 0.05f * (row % 2),
                             glass.floorY + 0.15f + kDropletGap * row, 0}}});
    }
    return {{"objects", objects}};
}

/// The glass's pixels, measured from where the scene's camera shows it.
GlassPixels PixelsOf(const engine::graphics::Camera& camera, const Glass& glass) {
    // The glass is drawn behind the droplets' plane: its pixels from its own depth.
    auto pixel = [&](float x, float y, float z) { return ToPixel(camera, engine::Vec3(x, y, z)); };
    const engine::Vec3 c = glass.center;
    GlassPixels g;
    g.outerLeft = static_cast<int>(std::floor(pixel(c.x - glass.half.x, 0, c.z).x));
    g.outerRight = static_cast<int>(std::ceil(pixel(c.x + glass.half.x, 0, c.z).x));
    g.innerLeft = pixel(c.x - glass.half.x + glass.wall, 0, c.z).x;
    g.innerRight = pixel(c.x + glass.half.x - glass.wall, 0, c.z).x;
    g.rimRow = static_cast<int>(std::ceil(pixel(0, c.y + glass.half.y, c.z).y));
    // Where the bar starts to show: the back edge of its top face, seen from above.
    g.floorRow = static_cast<int>(pixel(0, glass.floorY, 0.5f * glass.barDepth).y);
    return g;
}

/// The settled frame of a running fill scene.
void Settle(droplets::App& app, int level, const Glass& glass, FillRun& run) {
    auto* draw = app.engine().GetSystem<engine::display::RenderSystem>();
    if (!draw) {
        run.failure = "no render system";
        return;
    }
    for (int frame = 0; frame < static_cast<int>(60 * kSettleSeconds) && app.Step(); ++frame) {
    }
    run.frame = draw->renderer().ReadPixels();
    if (const char* keep = std::getenv("GLASS_FILL_PNG"))
        draw->renderer().SavePNG(std::string(keep) + std::to_string(level) + ".png");
    const auto look = LookOfScene(run.failure);
    if (!look) return;
    run.liquid = look->liquid;
    run.glass = PixelsOf(*look->camera, glass);
}

FillRun Fill(int level) {
    FillRun run;
    Glass glass;
    const json scene = FillScene(level, glass);
    if (glass.target <= 0 || glass.half.x <= 0) {
        run.failure = "no glass with a target in level " + std::to_string(level);
        return run;
    }
    auto app =
        StartSceneApp(scene, "GlassFill" + std::to_string(level), {.seed = 7}, run.skipReason);
    if (!app) return run;
    Settle(*app, level, glass, run);
    app.reset();  // each level's window goes before the next one opens
    RemoveSceneFolders();
    return run;
}

class GlassFillTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { RequireFrame(run, kWidth); }
    bool IsLiquid(int x, int y) const {
        // Blue, not the glass's white rim over the backdrop (the palette's glint is near white).
        const glm::vec3 c = PixelAt(run.frame, x, y);
        return c.z - c.x > 40 && IsLiquidPixel(run, x, y);
    }
    const FillRun run = Fill(GetParam());
};

TEST_P(GlassFillTest, TheFullGlassHoldsOneBodyOfWaterInsideItsWalls) {
    const GlassPixels& g = run.glass;
    // Nothing blue beside the inner outline below the rim, out to a few pixels past the
    // drawn glass, nor just under the glass's bottom, where its bar is.
    constexpr int kPast = 4, kEdge = 3, kUnder = 8;
    int outside = 0;
    for (int y = g.rimRow + 1; y < g.floorRow + kUnder; ++y)
        for (int x = g.outerLeft - kPast; x <= g.outerRight + kPast; ++x) {
            // The outline's own pixel of smoothing either side is the edge, not past it.
            const bool betweenWalls = x + 0.5f > g.innerLeft - 1 && x + 0.5f < g.innerRight + 1;
            if (betweenWalls && y < g.floorRow + kEdge) continue;  // the water, to the floor's edge
            outside += IsLiquid(x, y);
        }
    EXPECT_EQ(outside, 0) << "liquid pixels past the walls or under the bottom";

    // Enclosed holes: runs of non-liquid pixels between the walls and above the floor that do
    // not reach the air over the surface (the box's top row).
    const int x0 = static_cast<int>(std::ceil(g.innerLeft)) + 1;
    const int x1 = static_cast<int>(g.innerRight) - 1, y0 = g.rimRow + 1, y1 = g.floorRow - 2;
    ASSERT_GT(x1 - x0, 10);
    ASSERT_GT(y1 - y0, 10);
    const int w = x1 - x0, h = y1 - y0;
    std::vector<int> seen(static_cast<std::size_t>(w * h), 0);
    int filled = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) filled += IsLiquid(x, y);
    ASSERT_GT(filled, w * 4) << "the glass is nearly empty";
    int largest = 0;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (seen[start] || IsLiquid(x0 + start % w, y0 + start / w)) continue;
        int size = 0;
        bool open = false;
        seen[start] = 1;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++size;
            const int cx = i % w, cy = i / w;
            open |= cy == 0;
            const int next[4][2] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int j = n[1] * w + n[0];
                if (seen[j] || IsLiquid(x0 + n[0], y0 + n[1])) continue;
                seen[j] = 1;
                stack.push_back(j);
            }
        }
        if (!open) largest = std::max(largest, size);
    }
    EXPECT_LE(largest, kMostHoleShare * filled)
        << "an air pocket of " << largest << " pixels in " << filled << " of water";
}

INSTANTIATE_TEST_SUITE_P(Levels, GlassFillTest, ::testing::Range(1, 7),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace gamerender_test
