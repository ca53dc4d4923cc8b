// The headless frame of an authored level (default: 6, the busiest), played by the autoplay
// bot from the press to the win, against stepping the same bodies in bare Box2D:
//   bench_level [--level N]
// Every frame is one fixed step of 1/60 s. The bare world gets each new droplet as the
// spout and gates release it and is stepped once a frame beside the game; moving parts
// (the steered funnel, moving gates, the bending bar) are copied as they were when the
// level started, which makes the bare world slightly cheaper, not dearer. Times are this
// thread's CPU time. Lines starting with '@' are for scripts/bench.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/App.h"
#include "app/RunStats.h"
#include "app/startup/Level.h"
#include "bench/frame/BareMirror.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Bodies2D.h"
#include "tools/common/LevelDataDir.h"

namespace {

double ThreadMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int level = 6;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--level") == 0) level = std::atoi(argv[i + 1]);
    engine::log::ClearSinks();
    engine::log::AddSink(engine::log::MakeStderrSink(engine::log::Level::Error));

    const auto dir =
        std::filesystem::temp_directory_path() / ("bench-level-" + std::to_string(level));
    droplets::PrepareLevelDataDir(level, dir);
    droplets::Options o;
    o.headless = true;
    o.autoplay = true;
    o.quitAfterWins = 1;
    o.fixedDt = 1.0 / 60;
    o.frames = 60 * 120;
    o.seed = 1;
    o.dataDir = dir;
    droplets::App app(o);
    app.Start();

    std::unique_ptr<bench::BareMirror> bare;
    std::vector<double> frames, bareSteps;
    int peakBodies = 0;
    for (;;) {
        const double t0 = ThreadMs();
        const bool more = app.Step();
        const double t1 = ThreadMs();
        engine::Engine& e = app.engine();
        if (!bare && e.FindObjectOfType<Level>()) {
            if (auto* physics = engine::physics2d::Physics2DSystem::Get())
                bare = std::make_unique<bench::BareMirror>(e, *physics);
        }
        if (bare && droplets::RunStats::poured > 0) {
            frames.push_back(t1 - t0);
            bare->AddNewBodies();
            const double b0 = ThreadMs();
            bare->Step();
            bareSteps.push_back(ThreadMs() - b0);
            peakBodies = std::max(peakBodies, bare->BodyCount());
        }
        if (!more) break;
    }
    const double frame = Median(frames), step = Median(bareSteps);
    const bool won = droplets::RunStats::wins > 0;
    std::printf("level %d: %zu frames from the first droplet to the %s, up to %d bodies\n", level,
                frames.size(), won ? "win" : "frame limit", peakBodies);
    std::printf("headless frame      %8.3f ms median\n", frame);
    std::printf("bare Box2D step     %8.3f ms median\n", step);
    std::printf("ratio               %8.3f (target <= 1.15)\n", step > 0 ? frame / step : 0.0);
    std::printf("@level_frame_ms %.3f\n@level_bare_ms %.3f\n@level_ratio %.3f\n", frame, step,
                step > 0 ? frame / step : 0.0);
    std::filesystem::remove_all(dir);
    return won ? 0 : 1;
}
