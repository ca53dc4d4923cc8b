// Box2D v3 on worker threads: the same stream-fed pile stepped bare on one thread, and on
// `threads` threads through the engine's pool and through enkiTS, the three worlds in
// lockstep (one step each in turn, the order rotating) so that the shared machine's load
// falls on all alike; the simulations are identical (v3 gives the same result on any number
// of threads). Wall time a step, medians: one_ms, pool_ms, enki_ms, and the speed-ups.
//   bench_physics2d --benchmark_filter='Workers'
#include <array>

#include "bench/physics2d/BenchRun.h"

namespace bench2d {
namespace {

void Workers(benchmark::State& state) {
    Settings s;
    s.count = static_cast<int>(state.range(0));
    s.radius = 0.22f;  // the droplet template's
    const int threads = static_cast<int>(state.range(1));
    const Layout layout = ContainerLayout(s.count, s.radius, true);
    Settings one = s, pool = s, enki = s;
    pool.workers = enki.workers = threads;
    enki.tasks = TaskSystem::Enki;
    std::array<std::unique_ptr<BareScene>, 3> scenes = {std::make_unique<BareScene>(layout, one),
                                                        std::make_unique<BareScene>(layout, pool),
                                                        std::make_unique<BareScene>(layout, enki)};
    std::array<std::vector<double>, 3> times;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> spread(-0.25f * layout.width, 0.25f * layout.width);
    int next = 0, step = 0;
    auto all = [&](bool timed) {
        for (int k = 0; k < 3; ++k) {
            const int i = (k + step) % 3;
            const double t0 = WallSeconds();
            scenes[i]->Step();
            if (timed) times[i].push_back(WallSeconds() - t0);
        }
        ++step;
        for (int k = 0; k < kSpoutPerStep; ++k, next = (next + 1) % s.count) {
            const vec2 at{spread(rng), layout.spawnY};
            for (auto& scene : scenes) scene->Respawn(next, at, {0.0f, -1.0f});
        }
    };
    for (int i = 0; i < kSettleSteps + kStreamWarmSteps; ++i) all(false);
    for (auto _ : state) all(true);
    const double oneMs = 1e3 * Median(times[0]), poolMs = 1e3 * Median(times[1]),
                 enkiMs = 1e3 * Median(times[2]);
    state.counters["one_ms"] = oneMs;
    state.counters["pool_ms"] = poolMs;
    state.counters["enki_ms"] = enkiMs;
    state.counters["pool_speedup"] = oneMs / poolMs;
    state.counters["enki_speedup"] = oneMs / enkiMs;
    state.counters["same_sim"] = scenes[0]->Position(0) == scenes[1]->Position(0) &&
                                 scenes[0]->Position(0) == scenes[2]->Position(0);
}
BENCHMARK(Workers)
    ->ArgNames({"n", "threads"})
    ->ArgsProduct({{3000, 10000}, {2, 4}})
    ->Iterations(kMeasuredSteps * 2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench2d
