// Wall time of the next-level reload, headless:  bench_reload [runs]
// Starts the game headless from the opening scene, runs it until the opening has loaded the
// "Game" scene (as a player's start does), lets it run a few frames, then asks for the
// active scene again by its build index (what the win panel's next button does) and times
// the frame that performs the load: old scene unloaded, scene file read and built, services
// composed, objects awake, and the rest of that frame. Lines starting with '@' are for
// scripts/bench.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("droplets-reload-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<double> ms;
    int exitCode = 0;
    {
        droplets::Options options;
        options.headless = true;
        options.dataDir = dir;
        options.fixedDt = 1.0 / 60.0;
        options.seed = 1;
        droplets::App app(options);
        try {
            app.Start();
            engine::Engine& e = app.engine();
            for (int i = 0; i < 600 && e.GetActiveScene()->name() != "Game"; ++i) app.Step();
            if (e.GetActiveScene()->name() != "Game")
                throw std::runtime_error("the opening never loaded the Game scene");
            for (int i = 0; i < 30; ++i) app.Step();
            for (int r = 0; r < runs; ++r) {
                const auto t0 = std::chrono::steady_clock::now();
                e.LoadScene(e.GetActiveScene()->buildIndex());
                app.Step();
                ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count());
                for (int i = 0; i < 10; ++i) app.Step();  // the level runs a little
            }
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "bench_reload: %s\n", ex.what());
            exitCode = 1;
        }
    }
    fs::remove_all(dir);
    if (exitCode != 0) return exitCode;
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("%-44s %10s %10s\n", "figure", "median", "target");
    std::printf("%-44s %7.2f ms %7s ms\n", "next-level reload (frame with the load)", median, "30");
    std::printf("(%d reloads of the Game scene; slowest %.2f ms)\n", runs, ms.back());
    std::printf("@reload_ms %.3f\n", median);
    return 0;
}
