// A stream in the air as the game draws it: the real app in an offscreen window at 540x960,
// the shipped droplet template released from rest at a spout's pace, nothing in its way.
// Over the first 3 m of its fall the stream must read as one ribbon of water: one connected
// region of liquid pixels across at least 90 % of those rows, not a dotted line of beads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/App.h"
#include "platform/assets/Instantiate.h"
#include "platform/display/RenderSystem.h"
#include "platform/graphics/Camera.h"
#include "tests/gamerender/SceneApp.h"

namespace gamerender_test {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kSpoutY = 6.0f;
constexpr float kFall = 3.0f;          // metres of the stream that are checked
constexpr double kDt = 1.0 / 60.0;     // the game's physics step
constexpr double kPourSeconds = 1.2;   // long enough for the stream to reach past 3 m
constexpr double kWantedRibbon = 0.9;  // share of rows the one region must reach

/// One stream of the table: where it falls and how often a droplet leaves the spout.
struct Stream {
    float x;
    double period;  // seconds between droplets: the quickest and the slowest level spout
};
constexpr Stream kStreams[] = {{-2.0f, 0.025}, {0.0f, 0.045}, {2.0f, 0.06}};

struct StreamRun : SceneFrame {
    int spoutRow = 0, fallRow = 0;  // rows of the spout and of 3 m below it
    std::vector<int> columns;       // each stream's pixel column
    int halfWidth = 0;              // pixels either side of a stream's column looked at
};

nlohmann::json CameraOnlyScene() {
    return {{"objects", {GameCamera("#8ecae6", "#e0f4ff")}}};
}

StreamRun Pour() {
    StreamRun run;
    const SceneApp app =
        StartSceneApp(CameraOnlyScene(), "StreamLook", {.fixedDt = kDt, .seed = 3}, run.skipReason);
    if (!app) return run;
    auto* draw = app->engine().GetSystem<engine::display::RenderSystem>();
    engine::GameObject* droplet = engine::Resources::Load(app->engine(), "Templates/Droplet");
    if (!draw || !droplet) {
        run.failure = "no render system or no droplet template";
        return run;
    }
    // Each stream releases on its own clock, from rest, as a spout with no push does.
    const int frames = static_cast<int>(std::lround(kPourSeconds / kDt));
    double next[std::size(kStreams)] = {};
    for (int frame = 0; frame < frames; ++frame) {
        const double now = frame * kDt;
        for (std::size_t i = 0; i < std::size(kStreams); ++i)
            for (; next[i] <= now; next[i] += kStreams[i].period)
                (void)engine::Instantiate(droplet, engine::Vec3(kStreams[i].x, kSpoutY, 0),
                                          engine::Quat(1, 0, 0, 0));
        if (!app->Step()) {
            run.failure = "the app stopped";
            return run;
        }
    }
    run.frame = draw->renderer().ReadPixels();
    if (const char* keep = std::getenv("STREAM_FRAME_PNG")) draw->renderer().SavePNG(keep);
    const auto look = LookOfScene(run.failure);
    if (!look) return run;
    const engine::graphics::Camera* camera = look->camera;
    run.liquid = look->liquid;
    run.spoutRow = static_cast<int>(ToPixel(*camera, {0, kSpoutY}).y);
    run.fallRow = static_cast<int>(ToPixel(*camera, {0, kSpoutY - kFall}).y);
    for (const Stream& s : kStreams)
        run.columns.push_back(static_cast<int>(ToPixel(*camera, {s.x, 0}).x));
    run.halfWidth =
        static_cast<int>(0.5f * (ToPixel(*camera, {1, 0}).x - ToPixel(*camera, {0, 0}).x));
    RemoveSceneFolders();
    return run;
}

const StreamRun& TheRun() {
    static const StreamRun run = Pour();
    return run;
}

/// The share of the rows [top, bottom) that the largest 8-connected region of liquid
/// pixels in columns [left, right) reaches.
double RibbonShare(const SceneFrame& run, int left, int top, int right, int bottom) {
    const int w = right - left, h = bottom - top;
    std::vector<int> region(static_cast<std::size_t>(w * h), -1);
    auto isLiquid = [&](int x, int y) { return IsLiquidPixel(run, x, y); };
    double best = 0;
    std::vector<int> stack;
    int label = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * w + x);
            if (region[at] >= 0 || !isLiquid(left + x, top + y)) continue;
            std::vector<bool> rows(static_cast<std::size_t>(h), false);
            region[at] = label;
            stack.assign(1, static_cast<int>(at));
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                const int cx = i % w, cy = i / w;
                rows[static_cast<std::size_t>(cy)] = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = cx + dx, ny = cy + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const std::size_t n = static_cast<std::size_t>(ny * w + nx);
                        if (region[n] >= 0 || !isLiquid(left + nx, top + ny)) continue;
                        region[n] = label;
                        stack.push_back(static_cast<int>(n));
                    }
            }
            ++label;
            best =
                std::max(best, static_cast<double>(std::count(rows.begin(), rows.end(), true)) / h);
        }
    return best;
}

class StreamFrameTest : public ::testing::TestWithParam<std::size_t> {
  protected:
    void SetUp() override { RequireFrame(run, kWidth); }
    const StreamRun& run = TheRun();
};

TEST_P(StreamFrameTest, AFallingStreamIsOneRibbon) {
    const std::size_t i = GetParam();
    const int column = run.columns[i];
    const double share = RibbonShare(run, std::max(column - run.halfWidth, 0), run.spoutRow,
                                     std::min(column + run.halfWidth, kWidth), run.fallRow);
    EXPECT_GE(share, kWantedRibbon) << "a stream poured every " << kStreams[i].period
                                    << " s falls as beads: one region spans only " << share
                                    << " of its first " << kFall << " m";
}

INSTANTIATE_TEST_SUITE_P(
    Spouts, StreamFrameTest, ::testing::Values(0u, 1u, 2u), [](const auto& info) {
        return "Every" + std::to_string(std::lround(kStreams[info.param].period * 1000)) + "ms";
    });

}  // namespace
}  // namespace gamerender_test
