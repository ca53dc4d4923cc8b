// Edge chains: rolling over the joins of an edge chain's segments (bumps), and replacing a
// bar's points every frame in place against rebuilding the chain.
//   bench_physics2d --benchmark_filter='Edge'
#include <cmath>

#include "bench/physics2d/BenchRun.h"

namespace bench2d {
namespace {

// Droplets roll one at a time down a long slope with a join every 0.5 m, each vertex off the
// line by +-kink (an outline taken from a mesh is never quite straight). Collision begins per
// droplet: 1 is a smooth roll (the adapter folds the segments' own begins and ends into one
// touch), more are bumps that lifted it clear of every segment.
void EdgeRolling(benchmark::State& state) {
    const float r = 0.25f, kink = static_cast<float>(state.range(0)) / 1000.0f;
    p2::World world;
    std::vector<vec2> floor;
    for (int i = 0; i <= 200; ++i) {
        const float x = 0.5f * static_cast<float>(i);
        floor.push_back({x, -0.1f * x + (i % 2 ? kink : -kink)});
    }
    const p2::ShapeId course = world.CreateEdgeChain(world.CreateBody({}), {}, floor);
    int released = 0;
    long begins = 0;
    for (auto _ : state) {
        for (int step = 0; step < 2400; ++step) {
            if (step % 40 == 0 && released < 30) {  // one at a time, far apart
                const p2::BodyId d = world.CreateBody(
                    {.type = p2::BodyType::Dynamic, .position = {1.0f, -0.1f + r + 0.01f}});
                world.CreateCircle(d, {}, {.radius = r});
                ++released;
            }
            world.Step(kDt);
            for (const p2::CollisionEvent& e : world.CollisionEvents())
                begins += e.shapeA == course || e.shapeB == course;
        }
    }
    state.counters["begins_per_drop"] = static_cast<double>(begins) / released;
}
BENCHMARK(EdgeRolling)
    ->ArgNames({"kink_mm"})
    ->Arg(0)
    ->Arg(2)
    ->Arg(10)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A bar under a resting pile, bent a little every frame.
void EdgePointsPerFrame(benchmark::State& state) {
    const bool rebuild = state.range(0) != 0;
    const float r = 0.25f;
    p2::World world;
    const p2::BodyId level = world.CreateBody({});
    auto bar = [](float t) {
        std::vector<vec2> p;
        for (int k = 0; k <= 20; ++k) {
            const float x = -6.0f + 0.6f * static_cast<float>(k), u = x / 6.0f;
            p.push_back({x, -(0.3f + 0.2f * std::sin(t)) * (1.0f - u * u)});
        }
        return p;
    };
    p2::ShapeId barShape = world.CreateEdgeChain(level, {}, bar(0.0f));
    world.CreateEdgeChain(level, {}, std::vector<vec2>{{-6.0f, 8.0f}, {-6.0f, 0.0f}});
    world.CreateEdgeChain(level, {}, std::vector<vec2>{{6.0f, 0.0f}, {6.0f, 8.0f}});
    for (int i = 0; i < 300; ++i) {
        const p2::BodyId d =
            world.CreateBody({.type = p2::BodyType::Dynamic,
                              .position = {-5.7f + 0.55f * static_cast<float>(i % 21),
                                           0.3f + 0.55f * static_cast<float>(i / 21)}});
        world.CreateCircle(d, {.enableContactEvents = false}, {.radius = r});
    }
    for (int i = 0; i < 180; ++i) world.Step(kDt);
    double pointsSeconds = 0.0;
    long begins = 0, frames = 0;
    for (auto _ : state) {
        const std::vector<vec2> points = bar(0.02f * static_cast<float>(frames++));
        const double t0 = ThreadSeconds();
        if (rebuild) {
            world.DestroyShape(barShape);
            barShape = world.CreateEdgeChain(level, {}, points);
        } else {
            world.SetEdgePoints(barShape, points);
        }
        const double t1 = ThreadSeconds();
        world.Step(kDt);
        pointsSeconds += t1 - t0;
        state.SetIterationTime(ThreadSeconds() - t0);
        begins += static_cast<long>(world.CollisionEvents().size());
    }
    state.counters["points_us"] = 1e6 * pointsSeconds / static_cast<double>(frames);
    state.counters["bar_begins_per_frame"] =
        static_cast<double>(begins) / static_cast<double>(frames);
}
BENCHMARK(EdgePointsPerFrame)
    ->ArgNames({"rebuild"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench2d
