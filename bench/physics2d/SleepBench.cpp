// How soon a pile of droplets sleeps once nothing lands on it any more: a stream feeds the
// container, stops, and the steps until every droplet sleeps are counted, for Box2D v3's own
// sleep at several speed thresholds (its default, 0.05 m/s for 0.5 s, is the rule the engine
// applied itself on Box2D 2.4, whose built-in threshold of 0.01 m/s a pile never met).
//   bench_physics2d --benchmark_filter='Sleep'
#include "bench/physics2d/BenchRun.h"

namespace bench2d {
namespace {

void SleepAfterStream(benchmark::State& state) {
    Settings s;
    s.count = static_cast<int>(state.range(0));
    s.radius = 0.22f;
    const float threshold = static_cast<float>(state.range(1)) / 1000.0f;
    const Layout layout = ContainerLayout(s.count, s.radius, true);
    BareScene scene(layout, s);
    for (b2BodyId d : scene.Drops()) b2Body_SetSleepThreshold(d, threshold);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> spread(-0.25f * layout.width, 0.25f * layout.width);
    int stepsToSleep = -1, next = 0;
    double settledSeconds = 0;
    int settledSteps = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSettleSteps + kStreamWarmSteps; ++i) {
            scene.Step();
            for (int k = 0; k < kSpoutPerStep; ++k, next = (next + 1) % s.count)
                scene.Respawn(next, {spread(rng), layout.spawnY}, {0.0f, -1.0f});
        }
        for (int i = 0; i < 60 * 30 && stepsToSleep < 0; ++i) {
            const double t0 = ThreadSeconds();
            scene.Step();
            settledSeconds += ThreadSeconds() - t0;
            ++settledSteps;
            if (scene.Wake() == 0) stepsToSleep = i + 1;
        }
    }
    state.counters["steps_to_sleep"] = stepsToSleep;
    state.counters["seconds_to_sleep"] = stepsToSleep / 60.0;
    state.counters["step_ms_while_settling"] = 1e3 * settledSeconds / std::max(1, settledSteps);
}
BENCHMARK(SleepAfterStream)
    ->ArgNames({"n", "threshold_mm_s"})
    ->ArgsProduct({{1000, 3000}, {20, 50, 100}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench2d
