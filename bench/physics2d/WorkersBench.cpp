// Box2D on worker threads: the same stream-fed pile stepped bare on one thread, and on
// `threads` threads through Box2D's own scheduler and through enkiTS, the three worlds in
// lockstep (one step each in turn, the order rotating) so that the shared machine's load
// falls on all alike; the simulations are identical (Box2D gives the same result on any
// number of threads). Wall time a step, medians: one_ms, box2d_ms, enki_ms, and the
// speed-ups. (The engine's own pool was measured here against Box2D's scheduler on this
// commit and removed: docs/bench-physics2d-main-617d32a.log.)
//   bench_physics2d --benchmark_filter='Workers'
#include <array>
#include <string>

#include "bench/physics2d/BenchRun.h"

namespace bench2d {
namespace {

void Workers(benchmark::State& state) {
    Settings s;
    s.count = static_cast<int>(state.range(0));
    s.radius = 0.22f;  // the droplet template's
    const int threads = static_cast<int>(state.range(1));
    const Layout layout = ContainerLayout(s.count, s.radius, true);
    constexpr std::size_t kWorlds = 3;  // one thread, Box2D's scheduler, enkiTS
    std::array<Settings, kWorlds> settings;
    settings.fill(s);
    const std::array<TaskSystem, kWorlds> systems = {TaskSystem::Box2D, TaskSystem::Box2D,
                                                     TaskSystem::Enki};
    std::array<std::unique_ptr<BareScene>, kWorlds> scenes;
    for (std::size_t i = 0; i < kWorlds; ++i) {
        settings[i].workers = i == 0 ? 1 : threads;
        settings[i].tasks = systems[i];
        scenes[i] = std::make_unique<BareScene>(layout, settings[i]);
    }
    std::array<std::vector<double>, kWorlds> times;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> spread(-0.25f * layout.width, 0.25f * layout.width);
    int next = 0;
    std::size_t step = 0;
    auto all = [&](bool timed) {
        for (std::size_t k = 0; k < kWorlds; ++k) {
            const std::size_t i = (k + step) % kWorlds;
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
    const char* names[kWorlds] = {"one", "box2d", "enki"};
    const double oneMs = 1e3 * Median(times[0]);
    bool same = true;
    for (std::size_t i = 0; i < kWorlds; ++i) {
        const double ms = 1e3 * Median(times[i]);
        state.counters[std::string(names[i]) + "_ms"] = ms;
        if (i > 0) state.counters[std::string(names[i]) + "_speedup"] = oneMs / ms;
        same = same && scenes[i]->Position(0) == scenes[0]->Position(0);
    }
    state.counters["same_sim"] = same;
}
BENCHMARK(Workers)
    ->ArgNames({"n", "threads"})
    ->ArgsProduct({{3000, 10000}, {2, 4}})
    ->Iterations(kMeasuredSteps * 2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench2d
