// How often falling droplets go through a thin static edge (a bare bar) with and without
// continuous collision: two droplets a step fall from `drop_r` radii onto the bar; each is
// taken back to the spout as soon as it reaches the bar, so the bar stays bare and every hit
// is at full speed. Reports droplets whose path crossed the bar, per 1000 hits.
//   bench_physics2d --benchmark_filter='Tunnel'
#include <cmath>

#include "bench/physics2d/BenchScenes.h"

#include <benchmark/benchmark.h>

namespace bench2d {
namespace {

void Tunnel(benchmark::State& state) {
    const float r = static_cast<float>(state.range(0)) / 1000.0f;
    const bool ccd = state.range(1) != 0;
    const float height = static_cast<float>(state.range(2)) * r;
    p2::World world({.continuous = ccd});
    const std::vector<vec2> bar = {{-20.0f * r, 0.0f}, {0.0f, 0.0f}, {20.0f * r, 0.0f}};
    world.CreateEdgeChain(world.CreateBody({}), {}, bar);
    std::vector<p2::BodyId> drops;
    std::vector<vec2> before;
    std::vector<int> landedFor;
    long hits = 0, through = 0;
    int spawned = 0;
    for (auto _ : state) {
        for (int step = 0; step < 1800; ++step) {
            for (int k = 0; k < 2; ++k) {  // the spout, its droplets spread over the bar
                // Heights spread over a few radii, so hits sample every phase of a step.
                const float u = static_cast<float>((spawned * 37) % 100) / 100.0f;
                const float v = static_cast<float>((spawned * 61) % 97) / 97.0f;
                const vec2 at{-16.0f * r + 32.0f * r * u, height + 4.0f * r * v};
                ++spawned;
                int slot = -1;
                for (int i = 0; i < static_cast<int>(drops.size()) && slot < 0; ++i) {
                    if (landedFor[i] < 0) slot = i;
                }
                if (slot < 0) {
                    drops.push_back(
                        world.CreateBody({.type = p2::BodyType::Dynamic, .position = at}));
                    world.CreateCircle(drops.back(), {.enableContactEvents = false}, {.radius = r});
                    before.push_back(at);
                    landedFor.push_back(0);
                    continue;
                }
                world.SetEnabled(drops[slot], true);
                world.SetTransform(drops[slot], at, 0.0f);
                world.SetLinearVelocity(drops[slot], {0.0f, 0.0f});
                before[slot] = at;
                landedFor[slot] = 0;
            }
            world.Step(kDt);
            for (int i = 0; i < static_cast<int>(drops.size()); ++i) {
                if (landedFor[i] < 0) continue;
                const vec2 p = world.GetPosition(drops[i]);
                const bool crossed = Crossings(bar, before[i], p) > 0;
                before[i] = p;
                through += crossed;               // falling off an end is no tunnelling
                if (crossed || p.y < 1.5f * r) {  // hit (or through): off the bar at once
                    ++hits;
                    landedFor[i] = -1;  // back to the spout
                    world.SetEnabled(drops[i], false);
                }
            }
        }
    }
    const float speed = std::sqrt(2.0f * 9.81f * (height + 2.0f * r));
    state.counters["hit_speed"] = speed;
    state.counters["step_travel_r"] = speed * kDt / r;
    state.counters["through_per_1000"] =
        1000.0 * static_cast<double>(through) / static_cast<double>(hits);
}
BENCHMARK(Tunnel)
    ->ArgNames({"r_mm", "ccd", "drop_r"})
    ->ArgsProduct({{100, 200, 220, 250, 300}, {0, 1}, {40, 60, 100}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench2d
