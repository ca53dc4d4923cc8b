// One-thread Box2D step of a droplet pile, for the browser build's engine: compiled to
// WebAssembly (SIMD) by bench/wasm/run and stepped under node. N circles of the droplet
// template's radius fall into an open box with the game's world settings, sleep off (as a
// pile the stream keeps stirring); the figure is the median wall time of the steps after
// the pile formed.
//   node pile_step.js [N]   ->  "@wasm_step_ms N median p90"
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double WallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3000;
    constexpr float kRadius = 0.22f;  // Templates/Droplet
    constexpr int kSubSteps = 4;      // engine::physics2d::WorldDef's defaults
    b2WorldDef wd = b2DefaultWorldDef();
    wd.gravity = {0.0f, -9.81f};
    wd.contactSpeed = 1.0f;
    wd.enableSleep = false;  // a pile the stream keeps stirring; settled ones sleep
    const b2WorldId world = b2CreateWorld(&wd);

    // A box wide enough for a pile some 20 droplets deep.
    const int columns = std::max(10, static_cast<int>(std::ceil(std::sqrt(count * 4.0))));
    const float width = 2.2f * kRadius * static_cast<float>(columns);
    b2BodyDef ground = b2DefaultBodyDef();
    const b2BodyId box = b2CreateBody(world, &ground);
    b2ShapeDef wall = b2DefaultShapeDef();
    const float h = 4.0f * width;
    const b2Segment sides[3] = {{{-0.5f * width, 0.0f}, {0.5f * width, 0.0f}},
                                {{-0.5f * width, 0.0f}, {-0.5f * width, h}},
                                {{0.5f * width, 0.0f}, {0.5f * width, h}}};
    for (const b2Segment& s : sides) b2CreateSegmentShape(box, &wall, &s);

    b2ShapeDef drop = b2DefaultShapeDef();
    drop.material.friction = 0.6f;
    const b2Circle circle{{0.0f, 0.0f}, kRadius};
    for (int i = 0; i < count; ++i) {
        b2BodyDef bd = b2DefaultBodyDef();
        bd.type = b2_dynamicBody;
        const int row = i / columns, column = i % columns;
        bd.position = {-0.5f * width + 2.2f * kRadius * (static_cast<float>(column) + 0.5f),
                       kRadius * 2.2f * (static_cast<float>(row) + 1.0f)};
        b2CreateCircleShape(b2CreateBody(world, &bd), &drop, &circle);
    }

    constexpr int kSettle = 120, kMeasured = 240;
    for (int i = 0; i < kSettle; ++i) b2World_Step(world, 1.0f / 60.0f, kSubSteps);
    std::vector<double> ms;
    for (int i = 0; i < kMeasured; ++i) {
        const double t0 = WallMs();
        b2World_Step(world, 1.0f / 60.0f, kSubSteps);
        ms.push_back(WallMs() - t0);
    }
    std::printf(
        "%d droplets, one thread, %d steps after %d: median %.3f ms, p90 %.3f ms, "
        "%d awake\n",
        count, kMeasured, kSettle, Quantile(ms, 0.5), Quantile(ms, 0.9),
        b2World_GetAwakeBodyCount(world));
    std::printf("@wasm_step_ms %d %.3f %.3f\n", count, Quantile(ms, 0.5), Quantile(ms, 0.9));
    b2DestroyWorld(world);
    return 0;
}
