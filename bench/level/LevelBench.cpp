// The headless frame of the authored levels, each played by the autoplay bot (best strategy)
// from the first droplet to the win, against stepping the same bodies in bare Box2D on
// as many threads:
//   bench_level [--level N]... [--physics-workers W]   (default: every level, one thread)
// Every frame is one fixed step of 1/60 s. Reported per level: the median and the 99th
// percentile of all frames from the first droplet to the win, and the median of the frames
// at the level's peak (those with at least 90 % of the most droplets alive at once).
// The bare world gets each new droplet as the spout and gates release it, follows the game's
// world in switching bodies off and on, and is stepped once a frame beside the game; moving parts
// (the steered funnel, moving gates, the bending bar) are copied as they were when the level
// started, which makes the bare world slightly cheaper, not dearer. Times are this thread's CPU
// time with one physics thread (the default here), wall time with more. Lines starting with '@' are
// for scripts:
//   @level_bench N peak K frames F median_ms M p99_ms P peak_median_ms Q bare_ms B
//                peak_bare_ms R won yes|no bodies S
// (peak: the most droplets alive, still water included; bodies: the most bodies the game's
// world stepped at once) and, for level 6 (the busiest), @level_frame_ms (all frames),
// @level_peak_ms, @level_p99_ms, @level_peak_bare_ms, @level_ratio (at the peak, frame over
// bare) and @level_bodies. The bare world steps the bodies the game's world stepped: a
// droplet that joins a glass's still water is switched off in both.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Bodies2D.h"
#include "tools/common/AliveDroplets.h"
#include "tools/common/LevelDataDir.h"

namespace {

double ThreadMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

double WallMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

/// The value below which `share` of the values lie (nearest rank).
double Percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(share * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(rank, v.size() - 1)];
}

struct LevelFigures {
    int peak = 0;
    int bodies = 0;
    std::size_t frames = 0;
    double median = 0, p99 = 0, peakMedian = 0, bare = 0, peakBare = 0;
    bool won = false;
};

LevelFigures Measure(int level, int workers) {
    auto Clock = workers == 1 ? ThreadMs : WallMs;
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
    o.physicsWorkers = workers;
    droplets::App app(o);
    app.Start();

    LevelFigures f;
    std::unique_ptr<bench::BareMirror> bare;
    std::vector<double> frames, bareSteps;
    std::vector<int> alive;
    for (;;) {
        const double t0 = Clock();
        const bool more = app.Step();
        const double t1 = Clock();
        engine::Engine& e = app.engine();
        if (!bare && e.FindActive<Level>()) {
            if (auto* physics = e.GetSystem<engine::physics2d::Physics2DSystem>())
                bare = std::make_unique<bench::BareMirror>(e, *physics);
        }
        if (bare && droplets::RunStats::Of(e).poured > 0) {
            frames.push_back(t1 - t0);
            alive.push_back(droplets::AliveDroplets(e));
            f.bodies = std::max(f.bodies, droplets::SteppedBodies(e));
            bare->FollowEngine();
            const double b0 = Clock();
            bare->Step();
            bareSteps.push_back(Clock() - b0);
        }
        if (!more) break;
    }
    f.frames = frames.size();
    f.won = droplets::RunStats::Of(app.engine()).wins > 0;
    f.median = Percentile(frames, 0.5);
    f.p99 = Percentile(frames, 0.99);
    f.bare = Percentile(bareSteps, 0.5);
    for (int a : alive) f.peak = std::max(f.peak, a);
    std::vector<double> atPeak, bareAtPeak;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (10 * alive[i] >= 9 * f.peak) {
            atPeak.push_back(frames[i]);
            bareAtPeak.push_back(bareSteps[i]);
        }
    f.peakMedian = Percentile(atPeak, 0.5);
    f.peakBare = Percentile(bareAtPeak, 0.5);
    std::filesystem::remove_all(dir);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> levels;
    int workers = 1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--level") == 0) levels.push_back(std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--physics-workers") == 0) workers = std::atoi(argv[i + 1]);
    }
    if (levels.empty()) levels = {1, 2, 3, 4, 5, 6};
    workers = std::clamp(workers, 1, engine::physics2d::kMaxWorkers);
    engine::log::ClearSinks();
    engine::log::AddSink(engine::log::MakeStderrSink(engine::log::Level::Error));

    bool allWon = true;
    std::printf("%d physics thread%s\n", workers, workers == 1 ? "" : "s");
    std::printf(
        "level  peak alive  bodies  frames  median ms  p99 ms  at peak ms  bare Box2D ms (at peak) "
        " "
        "won\n");
    for (int level : levels) {
        const LevelFigures f = Measure(level, workers);
        allWon = allWon && f.won;
        std::printf("%5d  %10d  %6d  %6zu  %9.3f  %6.3f  %10.3f  %13.3f (%7.3f)  %s\n", level,
                    f.peak, f.bodies, f.frames, f.median, f.p99, f.peakMedian, f.bare, f.peakBare,
                    f.won ? "yes" : "no");
        std::printf(
            "@level_bench %d peak %d frames %zu median_ms %.3f p99_ms %.3f peak_median_ms %.3f "
            "bare_ms %.3f peak_bare_ms %.3f won %s bodies %d\n",
            level, f.peak, f.frames, f.median, f.p99, f.peakMedian, f.bare, f.peakBare,
            f.won ? "yes" : "no", f.bodies);
        if (level == 6)  // the figures its targets judge: at the peak, and the slowest frames
            std::printf(
                "@level_frame_ms %.3f\n@level_peak_ms %.3f\n@level_p99_ms %.3f\n"
                "@level_peak_bare_ms %.3f\n@level_ratio %.3f\n@level_bodies %d\n",
                f.median, f.peakMedian, f.p99, f.peakBare,
                f.peakBare > 0 ? f.peakMedian / f.peakBare : 0.0, f.bodies);
        std::fflush(stdout);
    }
    return allWon ? 0 : 1;
}
