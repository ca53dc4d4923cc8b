// The adapter's step (event gathering and publishing) against bare Box2D v3 on the same
// scene with the same settings and threads; the simulations are identical, so the
// difference is the adapter's own work.
//   bench_physics2d --benchmark_filter='Overhead'
#include "bench/physics2d/BenchRun.h"

namespace bench2d {
namespace {

// The chosen tuning (see Physics2D.h).
Settings Chosen(int count, bool events) {
    const p2::WorldDef def;
    return {.count = count,
            .radius = 0.25f,
            .continuous = def.continuous,
            .subSteps = def.subSteps,
            .dropletEvents = events};
}

// Both worlds in lockstep, one step each in alternating order, so that the machine's load
// and cache weather fall on both alike; the simulations stay identical step for step.
void Overhead(benchmark::State& state) {
    const bool stream = state.range(0) != 0, events = state.range(1) != 0;
    const Settings s = Chosen(static_cast<int>(state.range(2)), events);
    const Layout layout = ContainerLayout(s.count, s.radius, stream);
    AdapterScene adapter(layout, s);
    BareScene bare(layout, s);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> spread(-0.25f * layout.width, 0.25f * layout.width);
    int next = 0, step = 0;
    double adapterSeconds = 0.0, bareSeconds = 0.0;
    auto both = [&](bool timed) {
        const bool adapterFirst = step++ % 2 == 0;
        for (int k = 0; k < 2; ++k) {
            const double t0 = ThreadSeconds();
            (adapterFirst == (k == 0)) ? adapter.Step() : bare.Step();
            const double t = ThreadSeconds() - t0;
            if (timed) (adapterFirst == (k == 0) ? adapterSeconds : bareSeconds) += t;
        }
        for (int k = 0; stream && k < kSpoutPerStep; ++k, next = (next + 1) % s.count) {
            const vec2 at{spread(rng), layout.spawnY};
            adapter.Respawn(next, at, {0.0f, -1.0f});
            bare.Respawn(next, at, {0.0f, -1.0f});
        }
    };
    for (int i = 0; i < kSettleSteps + (stream ? kStreamWarmSteps : 0); ++i) both(false);
    for (auto _ : state) both(true);
    state.counters["adapter_ms"] = 1e3 * adapterSeconds / static_cast<double>(state.iterations());
    state.counters["bare_ms"] = 1e3 * bareSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = adapterSeconds / bareSeconds;
    state.counters["events_per_step"] = static_cast<double>(adapter.events) / step;
    state.counters["same_sim"] =
        adapter.Position(0) == bare.Position(0) && adapter.Contacts() == bare.Contacts();
}

BENCHMARK(Overhead)
    ->ArgNames({"stream", "events", "n"})
    ->ArgsProduct({{0, 1}, {0, 1}, {1000, 3000}})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench2d
