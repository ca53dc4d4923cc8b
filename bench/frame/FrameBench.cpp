// The headless frame of the stress level against its targets:
//   bench_frame [--droplets N] [--physics-workers W] [--frames M] [--bare-sensors]
//               [--no-bare] [--window [--screenshot FILE.png]]
// fills the level until N droplets (2..10,000) are alive (the spouts then stop: the level is
// as full as it gets) with its bodies copied into a bare Box2D world stepping on as many
// threads, then runs M frames of the full level (`@frame_ms`). Engine and bare world run in
// lockstep, alternating which goes first so that the shared machine's load falls on both
// alike. The bare world steps the same bodies without any sensor pass: before each frame it
// follows the engine's, so the droplets that joined a glass's still water are switched off
// in both. Once full, the settled pile is still water and neither world has much to step;
// `@ratio` is therefore the frames of the pour over the bare steps of the pour (sums, the
// level's first frame left out), where both step the moving droplets. With --bare-sensors it runs
// Box2D's own sensor pass over the same sensors instead, and `@sensor_pass_ms` sets the engine's
// trigger pass beside Box2D's (its own profile), medians of the pour's frames. With --no-bare there
// is no bare world: the run counts the heap allocations of every thread of the process (the physics
// workers too) through the pour and the settled frames, and its peak resident memory is the
// engine's alone. The level's first frame, where every object of it starts, is counted apart from
// the pour's frames after it. W (default: the game's, the cores up to 4) is the 2D world's threads.
// With one, times are this thread's CPU time (time the shared machine spends elsewhere does not
// count); with more, the workers' time is not this thread's, so times are wall time. Every frame is
// one fixed step of 1/60 s. Lines starting with '@' are for scripts/bench. With --window the level
// is also drawn into a window every frame, as the game draws it, and only the peak resident memory
// is the figure (the bare world is left out of that run, its bodies would count against the game's
// memory; frame times there include the software rasteriser and are shown for information).
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/frame/BareMirror.h"
#include "bench/frame/StressLevel.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Box2DMemory.h"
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
    double (*clock)();
    StepClock(double* m, bool s, int o, double (*c)()) : mark(m), start(s), clock(c) { order = o; }
    void FixedStep(engine::Engine&, float) override {
        if (start)
            *mark = clock();
        else
            *mark = clock() - *mark;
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
int RunWindowed(int droplets, int workers, int frames, const char* screenshot) {
    bench::StressLevel level(droplets, workers);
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

// Without a bare world: allocations of every thread through the pour and the M frames after
// it, and the peak resident memory.
int RunEngineOnly(int droplets, int workers, bool defaultWorkers, int frames) {
    bench::StressLevel level(droplets, workers);
    const int preloaded = level.Copies();
    std::size_t starts = 0, pour = 0, settled = 0;
    int fill = 1;
    {
        // The level's first frame starts every object of it (their Start makes what they
        // keep: lids, tables sized for the pool, routines): counted apart, as set-up.
        alloccount::AllThreadsScope counting;
        level.Tick();
        starts = counting.Count();
    }
    {
        alloccount::AllThreadsScope counting;
        for (; level.Alive() < droplets && fill < 60 * 120; ++fill) level.Tick();
        pour = counting.Count();
        for (int i = 0; i < frames; ++i) level.Tick();
        settled = counting.Count() - pour;
    }
    if (level.Alive() < droplets) {
        std::fprintf(stderr, "bench_frame: only %d of %d droplets after %d frames\n", level.Alive(),
                     droplets, fill);
        return 1;
    }
    const double peakMb = PeakResidentMb();
    std::printf(
        "stress level without a bare world, %d droplets alive after %d frames; %d more "
        "frames; %d physics thread%s\n",
        level.Alive(), fill, frames, workers, workers == 1 ? "" : "s");
    std::printf("  droplet copies: %d preloaded, %d at the end\n", preloaded, level.Copies());
    std::printf("%-40s %10zu\n", "heap allocations, all threads, first frame", starts);
    std::printf("%-40s %10zu\n", "heap allocations, all threads, pour", pour);
    std::printf("%-40s %10zu\n", "heap allocations, all threads, settled", settled);
    std::printf("%-40s %7.1f MB %10s %7d MB\n", "peak resident memory (headless)", peakMb, "", 100);
    std::printf("  of it held for Box2D: %.1f MB\n",
                static_cast<double>(engine::physics2d::Box2DMemoryHeld()) / (1 << 20));
    // The pour's frame count includes the first frame.
    std::printf("@allocations_all_%s %d %zu %zu %d %d w%d %zu\n",
                defaultWorkers ? "default" : ("w" + std::to_string(workers)).c_str(), droplets,
                pour, settled, fill, frames, workers, starts);
    if (!defaultWorkers) std::printf("@rss_mb %d %.1f w%d\n", droplets, peakMb, workers);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int droplets = IntArg(argc, argv, "--droplets", 3000);
    const int workers =
        std::clamp(IntArg(argc, argv, "--physics-workers", engine::physics2d::DefaultWorkers()), 1,
                   engine::physics2d::kMaxWorkers);
    const int frames = std::max(1, IntArg(argc, argv, "--frames", 240));
    if (HasFlag(argc, argv, "--window")) {
        engine::log::ClearSinks();
        return RunWindowed(droplets, workers, frames, TextArg(argc, argv, "--screenshot"));
    }
    const double frameTarget = droplets > 5000 ? 8.3 : droplets > 3000 ? 3.5 : 2.0;
    engine::log::ClearSinks();  // the level logs nothing of interest; keep the output clean
    if (HasFlag(argc, argv, "--no-bare"))
        return RunEngineOnly(droplets, workers, !TextArg(argc, argv, "--physics-workers"), frames);
    const bool bareSensors = HasFlag(argc, argv, "--bare-sensors");
    // One thread: its CPU time; more: wall time (see the top of this file).
    auto Clock = workers == 1 ? ThreadMs : WallMs;
    const char* clockName = workers == 1 ? "CPU" : "wall";

    bench::StressLevel level(droplets, workers);
    // The bare world lives through the same pour: each new droplet is copied into it as it
    // appears, with the engine's position and velocity, and switched off as it joins the
    // still water.
    bench::BareMirror bare(level.engine(), level.physics(), bareSensors);
    // The pour is where bodies move (once the level is full they have joined the still
    // water, in both worlds): frame against bare step is timed there, in lockstep, the
    // order alternating, the level's first frame (its objects starting) left out.
    // Where the bare step's time goes (Box2D's own profile, wall ms).
    constexpr std::size_t kParts = 5;
    constexpr float b2Profile::*kPartFields[kParts] = {&b2Profile::pairs, &b2Profile::collide,
                                                       &b2Profile::constraints,
                                                       &b2Profile::transforms, &b2Profile::sensors};
    const char* kPartNames[kParts] = {"pairs", "collide", "solver", "finalize+continuous",
                                      "sensors"};  // the rest: islands, tree refit, events
    int fill = 0;
    double pourEngineMs = 0, pourBareMs = 0;
    double pourParts[kParts + 1] = {};  // and Box2D's whole step, its own clock
    std::vector<double> pourStepped, pourTriggerMs, pourSensorMs;  // a frame each
    const double fillStart = WallMs();
    for (; level.Alive() < droplets && fill < 60 * 120; ++fill) {
        bare.FollowEngine();  // outside the clocks
        double engineMs = 0, bareMs = 0;
        auto engineFrame = [&] {
            const double t0 = Clock();
            level.Tick();
            engineMs = Clock() - t0;
        };
        auto bareStep = [&] {
            const double t0 = Clock();
            bare.Step();
            bareMs = Clock() - t0;
        };
        if (fill % 2 == 0) {
            engineFrame();
            bareStep();
        } else {
            bareStep();
            engineFrame();
        }
        if (fill == 0) continue;
        pourEngineMs += engineMs;
        pourBareMs += bareMs;
        pourStepped.push_back(bare.SteppedCount());
        pourTriggerMs.push_back(level.physics().world().Stats().triggerPassMs);
        const b2Profile p = b2World_GetProfile(bare.world());
        pourSensorMs.push_back(p.sensors);
        for (std::size_t k = 0; k < kParts; ++k) pourParts[k] += p.*kPartFields[k];
        pourParts[kParts] += p.step;
    }
    const double fillSeconds = (WallMs() - fillStart) / 1e3;
    const double pourRatio = pourBareMs > 0 ? pourEngineMs / pourBareMs : 0.0;
    if (level.Alive() < droplets) {
        std::fprintf(stderr, "bench_frame: only %d of %d droplets after %d frames\n", level.Alive(),
                     droplets, fill);
        return 1;
    }
    double stepMs = 0;
    level.engine().AddSystem(std::make_shared<StepClock>(&stepMs, true, -1000, Clock));
    level.engine().AddSystem(std::make_shared<StepClock>(&stepMs, false, 1000, Clock));
    std::vector<double> physicsMs;

    std::vector<double> engineMs, engineWallMs, bareMs, engineAwake, bareAwake, triggerMs;
    std::vector<double> engineStepped, bareStepped;  // bodies each stepped a frame
    std::vector<std::vector<double>> bareParts(kParts);
    std::uint64_t allocations = 0, newAllocations = 0, worstFrameAllocations = 0;
    int framesAllocating = 0;
    for (int i = 0; i < frames; ++i) {
        // Outside the clocks: the bodies the engine steps next are the bare world's too.
        bare.FollowEngine();
        auto engineFrame = [&] {
            const double w0 = WallMs(), t0 = Clock();
            std::uint64_t n = 0;
            {
                alloccount::Scope counting;  // malloc, calloc, realloc and operator new
                level.Tick();
                n = alloccount::Count();
                newAllocations += alloccount::NewCount();
            }
            engineMs.push_back(Clock() - t0);
            const auto stats = level.physics().world().Stats();
            engineAwake.push_back(stats.awakeBodies);
            engineStepped.push_back(stats.steppedBodies);
            triggerMs.push_back(stats.triggerPassMs);
            engineWallMs.push_back(WallMs() - w0);
            physicsMs.push_back(stepMs);
            allocations += n;
            worstFrameAllocations = std::max(worstFrameAllocations, n);
            framesAllocating += n > 0;
        };
        auto bareStep = [&] {
            const double t0 = Clock();
            bare.Step();
            bareMs.push_back(Clock() - t0);
            bareAwake.push_back(bare.AwakeCount());
            bareStepped.push_back(bare.SteppedCount());
            const b2Profile p = b2World_GetProfile(bare.world());
            for (std::size_t k = 0; k < kParts; ++k) bareParts[k].push_back(p.*kPartFields[k]);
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

    std::printf(
        "stress level, %d droplets alive after %d frames (%.1f s to fill); %d frames; "
        "%d physics thread%s, %s time\n",
        level.Alive(), fill, fillSeconds, frames, workers, workers == 1 ? "" : "s", clockName);
    std::printf("  awake bodies at the end: engine %d, bare %d; contacts %d, bare %d\n",
                stats.awakeBodies, bare.AwakeCount(), stats.contacts, bare.ContactCount());
    std::printf("  awake bodies a frame (median): engine %.0f, bare %.0f\n",
                Quantile(engineAwake, 0.5), Quantile(bareAwake, 0.5));
    const auto asleep = std::find(engineAwake.begin(), engineAwake.end(), 0.0);
    if (asleep != engineAwake.end())
        std::printf("  the engine's pile sleeps %.1f s after the level filled\n",
                    static_cast<double>(asleep - engineAwake.begin()) / 60.0);
    else
        std::printf("  the engine's pile is still awake after %d frames\n", frames);
    std::printf("  bodies stepped a frame (median): engine %.0f, bare %.0f\n",
                Quantile(engineStepped, 0.5), Quantile(bareStepped, 0.5));
    // The container spans x -40..40 above its bar at y 0: none of the pile may get out.
    int outside = 0;
    for (const auto& o : level.engine().objects()) {
        if (!o || o->IsDestroyed() || !o->activeInHierarchy()) continue;
        if (!o->GetComponent<engine::physics2d::Rigidbody2D>()) continue;
        const engine::Vec3 p = o->transform().Position();
        outside += std::fabs(p.x) > 40.0f || p.y < -1.0f;
    }
    std::printf("  droplets outside the container at the end: %d\n", outside);
    std::printf("%-40s %10s %10s %10s\n", "figure", "median", "p90", "target");
    std::printf("%-40s %7.2f ms %7.2f ms %7.1f ms\n",
                workers == 1 ? "headless frame (CPU)" : "headless frame (wall)", frameMedian,
                Quantile(engineMs, 0.9), frameTarget);
    std::printf("%-40s %7.2f ms %7.2f ms\n", "headless frame (wall)", Quantile(engineWallMs, 0.5),
                Quantile(engineWallMs, 0.9));
    std::printf("%-40s %7.2f ms %7.2f ms\n", "  of it the physics step", Quantile(physicsMs, 0.5),
                Quantile(physicsMs, 0.9));
    std::printf("%-40s %7.2f ms %7.2f ms\n",
                bareSensors ? "bare Box2D step, same bodies and sensors"
                            : "bare Box2D step, same bodies, no sensors",
                bareMedian, Quantile(bareMs, 0.9));
    std::printf("  bare step by Box2D's profile (medians, ms):");
    for (std::size_t k = 0; k < kParts; ++k)
        std::printf(" %s %.2f", kPartNames[k], Quantile(bareParts[k], 0.5));
    std::printf("\n");
    std::printf("  the pour, %d frames, %.0f bodies stepped a frame (median, both worlds):\n",
                fill - 1, pourStepped.empty() ? 0.0 : Quantile(pourStepped, 0.5));
    std::printf("%-40s %7.1f ms %7.1f ms\n", "  frames in all, bare steps in all", pourEngineMs,
                pourBareMs);
    std::printf("  bare steps by Box2D's profile (sums, wall ms): step %.1f,", pourParts[kParts]);
    for (std::size_t k = 0; k < kParts; ++k) std::printf(" %s %.1f", kPartNames[k], pourParts[k]);
    std::printf("\n");
    std::printf("%-40s %10.3f %10s %10.2f\n", "frame / bare step through the pour", pourRatio, "",
                bareSensors ? 0.0 : 1.10);
    std::printf("%-40s %7.3f ms %7.3f ms\n", "  the engine's trigger pass (wall)",
                Quantile(triggerMs, 0.5), Quantile(triggerMs, 0.9));
    // The trigger passes where droplets move: through the pour (medians of its frames).
    const double enginePass = pourTriggerMs.empty() ? 0.0 : Quantile(pourTriggerMs, 0.5);
    const double box2dPass = pourSensorMs.empty() ? 0.0 : Quantile(pourSensorMs, 0.5);
    std::printf(
        "  trigger passes through the pour (medians, wall): the engine's %.3f ms, "
        "Box2D's %.3f ms\n",
        enginePass, box2dPass);
    std::printf("%-40s %10llu %10s %10d\n", "heap allocations in all frames (malloc)",
                static_cast<unsigned long long>(allocations), "", 0);
    std::printf("%-40s %10llu\n", "  of them through operator new",
                static_cast<unsigned long long>(newAllocations));
    std::printf("  (frames allocating: %d, most in one frame: %llu)\n", framesAllocating,
                static_cast<unsigned long long>(worstFrameAllocations));
    std::printf("%-40s %7.1f MB %10s %7d MB\n", "peak resident memory (headless)", peakMb, "", 100);
    std::printf("  of it held for Box2D, the engine's world and the bare one: %.1f MB\n",
                static_cast<double>(engine::physics2d::Box2DMemoryHeld()) / (1 << 20));
    if (bareSensors) {
        // Box2D's pass against the engine's for the same sensors and droplets; the ratio is
        // not the headline one (the bare step carries a sensor pass here).
        std::printf("@sensor_pass_ms_w%d %d %.3f %.3f\n", workers, droplets, enginePass, box2dPass);
        std::printf("@ratio_bare_sensors_w%d %d %.3f\n", workers, droplets, pourRatio);
        return 0;
    }

    // The worker count last, so that the fields before it keep their places.
    std::printf("@frame_ms %d %.3f %.3f w%d\n", droplets, frameMedian, Quantile(engineMs, 0.9),
                workers);
    std::printf("@bare_ms %d %.3f w%d\n", droplets, bareMedian, workers);
    std::printf("@ratio %d %.3f w%d\n", droplets, pourRatio, workers);
    std::printf("@allocations %d %llu %llu %d w%d\n", droplets,
                static_cast<unsigned long long>(allocations),
                static_cast<unsigned long long>(newAllocations), frames, workers);
    std::printf("@rss_with_bare_mb %d %.1f w%d\n", droplets, peakMb, workers);
    // The same figures under names that carry the worker count, for runs of one count on
    // several; wall time too, the clock that compares one worker with several.
    std::printf("@frame_ms_w%d %d %.3f\n", workers, droplets, frameMedian);
    std::printf("@frame_wall_ms_w%d %d %.3f\n", workers, droplets, Quantile(engineWallMs, 0.5));
    std::printf("@ratio_w%d %d %.3f\n", workers, droplets, pourRatio);
    std::printf("@pour_stepped_w%d %d %.0f\n", workers, droplets,
                pourStepped.empty() ? 0.0 : Quantile(pourStepped, 0.5));
    return 0;
}
