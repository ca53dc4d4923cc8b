#pragma once
// The container run shared by the benchmarks: settle the pile, optionally feed a stream by
// recycling droplets to the spout, then time each step.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <random>

#include "bench/physics2d/BenchScenes.h"

namespace bench2d {

inline constexpr int kSettleSteps = 90;  // the packed grid drops into a pile
inline constexpr int kStreamWarmSteps = 120;
inline constexpr int kMeasuredSteps = 120;
inline constexpr int kSpoutPerStep = 2;  // 120 droplets a second, a busy level

/// This thread's CPU time, s: the machine is shared, and time spent descheduled by other
/// work must not count as stepping.
inline double ThreadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

/// Wall time, s: what a step on several threads takes (their time is not this thread's).
inline double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// Steps the scene `kSettleSteps` (plus a warm stream), then times each step: this thread's
/// CPU time, or wall time when the scene steps on several threads (`wall`). Reports the
/// median step as median_ms.
template <class Scene>
void RunContainer(benchmark::State& state, Scene& scene, const Layout& L, int count, bool stream,
                  bool wall = false) {
    const float r = L.radius, half = 0.5f * L.width;
    std::mt19937 rng(11);
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    std::uniform_real_distribution<float> spread(-0.25f * L.width, 0.25f * L.width),
        lift(0.0f, 5.0f * r);
    int next = 0, leaks = 0;
    std::vector<vec2> before(count);
    for (int i = 0; i < count; ++i) before[i] = scene.Position(i);
    auto spout = [&] { return vec2{spread(rng), L.spawnY + lift(rng)}; };
    auto respawn = [&](int i) {
        before[i] = spout();
        scene.Respawn(i, before[i], {0.0f, -1.0f});
    };
    auto tend = [&] {
        // Outside the container, or across a polyline since the last step: tunnelled.
        for (int i = 0; i < count; ++i) {
            const vec2 p = scene.Position(i);
            int through = p.y < -2.0f * r || std::fabs(p.x) > half + 2.0f * r;
            for (const auto& line : L.polylines) through += Crossings(line, before[i], p);
            before[i] = p;
            if (through) {
                ++leaks;
                respawn(i);
            }
        }
        for (int k = 0; stream && k < kSpoutPerStep; ++k, next = (next + 1) % count)
            respawn(order[next]);
    };
    for (int i = 0; i < kSettleSteps + (stream ? kStreamWarmSteps : 0); ++i) {
        scene.Step();
        tend();
    }
    auto now = wall ? WallSeconds : ThreadSeconds;
    std::vector<double> steps;
    for (auto _ : state) {
        const double t0 = now();
        scene.Step();
        const double t = now() - t0;
        state.SetIterationTime(t);
        steps.push_back(t);
        tend();
    }
    state.counters["median_ms"] = 1e3 * Median(steps);
    std::vector<vec2> centres;
    for (int i = 0; i < count; ++i) centres.push_back(scene.Position(i));
    state.counters["awake"] = scene.Wake();
    state.counters["contacts"] = scene.Contacts();
    state.counters["leaks"] = leaks;
    if (!stream) state.counters["overlap_r"] = MaxOverlap(centres, r);
}

}  // namespace bench2d
