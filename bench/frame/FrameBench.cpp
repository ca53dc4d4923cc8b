// The headless frame of the stress level against its targets:
//   bench_frame [--droplets N] [--frames M] [--window [--screenshot FILE.png]]
// fills the level until N droplets are alive (the spouts then stop: the level is as full as
// it gets), copies its bodies into a bare Box2D world, then runs M frames of the engine and
// M steps of the bare world in lockstep, alternating which goes first so that the shared
// machine's load falls on both alike. Times are this thread's CPU time (one core); every
// frame is one fixed step of 1/60 s. Lines starting with '@' are for scripts/bench.
// With --window the level is also drawn into a window every frame, as the game draws it,
// and only the peak resident memory is the figure (the bare world is left out of that run,
// its bodies would count against the game's memory; frame times there include the software
// rasteriser and are shown for information).
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/frame/BareMirror.h"
#include "bench/frame/StressLevel.h"
#include "platform/log/Log.h"
#include "tests/support/AllocationCounter.h"

namespace {

double ThreadMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

double WallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Two systems around the physics system's fixed step: the time between them is the
// engine's physics step (sync, Box2D, events, callbacks) inside the frame.
struct StepClock : engine::System {
    double* mark;
    bool start;
    StepClock(double* m, bool s, int o) : mark(m), start(s) { order = o; }
    void FixedStep(engine::Engine&, float) override {
        if (start)
            *mark = ThreadMs();
        else
            *mark = ThreadMs() - *mark;
    }
};

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

int IntArg(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

const char* TextArg(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return nullptr;
}

bool HasFlag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

double PeakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The stress level in a window: fills it, draws `frames` more frames, reports memory.
int RunWindowed(int droplets, int frames, const char* screenshot) {
    bench::StressLevel level(droplets);
    std::string error;
    if (!level.OpenWindow(&error)) {
        std::fprintf(stderr, "bench_frame: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    int fill = 0;
    for (; level.Alive() < droplets && fill < 60 * 120; ++fill) level.Tick();
    if (level.Alive() < droplets) {
        std::fprintf(stderr, "bench_frame: only %d of %d droplets after %d frames\n", level.Alive(),
                     droplets, fill);
        return 1;
    }
    std::vector<double> wallMs;
    for (int i = 0; i < frames; ++i) {
        const double w0 = WallMs();
        level.Tick();
        wallMs.push_back(WallMs() - w0);
    }
    if (screenshot && !level.SaveScreenshot(screenshot)) {
        std::fprintf(stderr, "bench_frame: cannot save %s\n", screenshot);
        return 1;
    }
    const double peakMb = PeakResidentMb();
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "Rss", 3) == 0) std::printf("  %s", line);
        std::fclose(f);
    }
    std::printf("stress level in a %s window, %d droplets alive after %d frames; %d frames\n",
                std::getenv("SDL_VIDEODRIVER"), level.Alive(), fill, frames);
    std::printf("%-40s %7.2f ms (software rasteriser included)\n", "drawn frame (wall)",
                Quantile(wallMs, 0.5));
    std::printf("%-40s %7.1f MB %10s %7d MB\n", "peak resident memory (window)", peakMb, "", 100);
    std::printf("@rss_window_mb %d %.1f\n", droplets, peakMb);
    std::fflush(stdout);
    std::_Exit(0);  // the window goes without tearing down the GL driver, as the tests do
}

}  // namespace

int main(int argc, char** argv) {
    const int droplets = IntArg(argc, argv, "--droplets", 3000);
    const int frames = std::max(1, IntArg(argc, argv, "--frames", 240));
    if (HasFlag(argc, argv, "--window")) {
        engine::log::ClearSinks();
        return RunWindowed(droplets, frames, TextArg(argc, argv, "--screenshot"));
    }
    const double frameTarget = droplets > 3000 ? 8.3 : 4.0;
    engine::log::ClearSinks();  // the level logs nothing of interest; keep the output clean

    bench::StressLevel level(droplets);
    // The bare world lives through the same pour: each new droplet is copied into it as it
    // appears, with the engine's position and velocity.
    bench::BareMirror bare(level.engine(), level.physics());
    int fill = 0;
    const double fillStart = WallMs();
    for (; level.Alive() < droplets && fill < 60 * 120; ++fill) {
        level.Tick();
        bare.AddNewBodies();
        bare.Step();
    }
    const double fillSeconds = (WallMs() - fillStart) / 1e3;
    if (level.Alive() < droplets) {
        std::fprintf(stderr, "bench_frame: only %d of %d droplets after %d frames\n", level.Alive(),
                     droplets, fill);
        return 1;
    }
    double stepMs = 0;
    level.engine().AddSystem(std::make_shared<StepClock>(&stepMs, true, -1000));
    level.engine().AddSystem(std::make_shared<StepClock>(&stepMs, false, 1000));
    std::vector<double> physicsMs;

    std::vector<double> engineMs, engineWallMs, bareMs;
    std::uint64_t allocations = 0, worstFrameAllocations = 0;
    int framesAllocating = 0;
    for (int i = 0; i < frames; ++i) {
        auto engineFrame = [&] {
            const double w0 = WallMs(), t0 = ThreadMs();
            std::uint64_t n = 0;
            {
                alloccount::Scope counting;
                level.Tick();
                n = alloccount::Count();
            }
            engineMs.push_back(ThreadMs() - t0);
            engineWallMs.push_back(WallMs() - w0);
            physicsMs.push_back(stepMs);
            allocations += n;
            worstFrameAllocations = std::max(worstFrameAllocations, n);
            framesAllocating += n > 0;
        };
        auto bareStep = [&] {
            const double t0 = ThreadMs();
            bare.Step();
            bareMs.push_back(ThreadMs() - t0);
        };
        if (i % 2 == 0) {
            engineFrame();
            bareStep();
        } else {
            bareStep();
            engineFrame();
        }
    }

    const double peakMb = PeakResidentMb();
    const double frameMedian = Quantile(engineMs, 0.5), bareMedian = Quantile(bareMs, 0.5);
    const auto stats = level.physics().world().Stats();

    std::printf("stress level, %d droplets alive after %d frames (%.1f s to fill); %d frames\n",
                level.Alive(), fill, fillSeconds, frames);
    std::printf("  awake bodies at the end: engine %d, bare %d; contacts %d, bare %d\n",
                stats.awakeBodies, bare.AwakeCount(), stats.contacts,
                bare.world().GetContactCount());
    std::printf("  bodies: engine %d, bare %d\n", stats.bodies, bare.BodyCount());
    std::printf("%-40s %10s %10s %10s\n", "figure", "median", "p90", "target");
    std::printf("%-40s %7.2f ms %7.2f ms %7.1f ms\n", "headless frame (CPU)", frameMedian,
                Quantile(engineMs, 0.9), frameTarget);
    std::printf("%-40s %7.2f ms %7.2f ms\n", "headless frame (wall)", Quantile(engineWallMs, 0.5),
                Quantile(engineWallMs, 0.9));
    std::printf("%-40s %7.2f ms %7.2f ms\n", "  of it the physics step", Quantile(physicsMs, 0.5),
                Quantile(physicsMs, 0.9));
    std::printf("%-40s %7.2f ms %7.2f ms\n", "bare Box2D step, same bodies", bareMedian,
                Quantile(bareMs, 0.9));
    std::printf("%-40s %10.3f %10s %10.2f\n", "frame / bare step", frameMedian / bareMedian, "",
                1.15);
    std::printf("%-40s %10llu %10s %10d\n", "heap allocations in all frames",
                static_cast<unsigned long long>(allocations), "", 0);
    std::printf("  (frames allocating: %d, most in one frame: %llu)\n", framesAllocating,
                static_cast<unsigned long long>(worstFrameAllocations));
    std::printf("%-40s %7.1f MB %10s %7d MB\n", "peak resident memory (headless)", peakMb, "", 100);

    std::printf("@frame_ms %d %.3f %.3f\n", droplets, frameMedian, Quantile(engineMs, 0.9));
    std::printf("@bare_ms %d %.3f\n", droplets, bareMedian);
    std::printf("@ratio %d %.3f\n", droplets, frameMedian / bareMedian);
    std::printf("@allocations %d %llu\n", droplets, static_cast<unsigned long long>(allocations));
    std::printf("@rss_mb %d %.1f\n", droplets, peakMb);
    return 0;
}
