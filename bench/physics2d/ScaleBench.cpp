// Step cost of droplet piles and streams over droplet radius (the world scale), count,
// continuous collision and solver substeps, through the adapter (one thread).
//   bench_physics2d --benchmark_filter='Scale'
#include "bench/physics2d/BenchRun.h"

namespace bench2d {
namespace {

Settings FromArgs(const benchmark::State& state) {
    Settings s;
    s.count = static_cast<int>(state.range(0));
    s.radius = static_cast<float>(state.range(1)) / 1000.0f;
    s.continuous = state.range(2) != 0;
    s.subSteps = static_cast<int>(state.range(3));
    return s;
}

void Scale(benchmark::State& state, bool stream) {
    const Settings s = FromArgs(state);
    const Layout layout = ContainerLayout(s.count, s.radius, stream);
    AdapterScene scene(layout, s);
    RunContainer(state, scene, layout, s.count, stream);
}

void ScalePile(benchmark::State& state) {
    Scale(state, false);
}
void ScaleStream(benchmark::State& state) {
    Scale(state, true);
}

void Matrix(benchmark::internal::Benchmark* b) {
    b->ArgNames({"n", "r_mm", "ccd", "sub"});
    for (int n : {1000, 3000, 5000}) {
        for (int r : {100, 220, 300}) {
            for (int ccd : {0, 1}) {
                for (int sub : {2, 4, 8}) b->Args({n, r, ccd, sub});
            }
        }
    }
}

BENCHMARK(ScalePile)
    ->Apply(Matrix)
    ->UseManualTime()
    ->Iterations(kMeasuredSteps)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ScaleStream)
    ->Apply(Matrix)
    ->UseManualTime()
    ->Iterations(kMeasuredSteps)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench2d
