// Wall time from process start to the opening scene composed: runs `droplets --frames 0`
// (which exits once the first scene is loaded and composed) many times, headless and in a
// window, on a fresh data dir each, and prints the medians beside the target. The window
// is SDL's offscreen one unless SDL_VIDEODRIVER names another; with it come the GL context
// (Mesa's software driver here) and the sound device. The one-second wait of the opening
// routine is not part of it: the run stops before the first frame.
//   bench_startup [RUNS [BINARY]]
// Lines starting with '@' are for scripts/bench.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kTargetMs = 100;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// Wall time of one whole run in ms; negative when it could not start or failed.
double TimedRun(const std::string& binary, bool headless, const std::string& dataDir) {
    std::vector<std::string> args = {binary, "--frames", "0", "--data-dir", dataDir};
    if (headless) args.insert(args.begin() + 1, "--headless");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;  // the sound device's probing talks on stderr
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::string binary = argc > 2 ? argv[2] : DROPLETS_BINARY;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto base =
        std::filesystem::temp_directory_path() / ("droplets-startup-" + std::to_string(::getpid()));
    // times[mode][pass]: mode 0 headless, 1 windowed; pass 0 an empty data dir, 1 with a save.
    std::vector<double> times[2][2];
    // The modes alternate run by run, so the shared machine's load falls on both alike.
    for (int i = 0; i < runs; ++i) {
        for (int mode = 0; mode < 2; ++mode) {
            const auto dir = base / (std::to_string(mode) + "-" + std::to_string(i));
            std::filesystem::create_directories(dir);
            for (int pass = 0; pass < 2; ++pass) {
                const double ms = TimedRun(binary, mode == 0, dir.string());
                if (ms < 0) {
                    std::fprintf(stderr, "bench_startup: run %d of %s failed\n", i, binary.c_str());
                    return 1;
                }
                times[mode][pass].push_back(ms);
            }
        }
    }
    std::printf("%-52s %10s %10s\n", "figure", "median", "target");
    for (int mode = 0; mode < 2; ++mode) {
        const std::string name = mode == 0 ? "headless" : "windowed";
        const double first = Median(times[mode][0]), later = Median(times[mode][1]);
        std::printf("%-52s %8.1f ms %7.0f ms\n",
                    ("start-up to opening composed, " + name + ", first start").c_str(), first,
                    kTargetMs);
        std::printf("%-52s %8.1f ms %7.0f ms\n",
                    ("start-up to opening composed, " + name + ", saved record").c_str(), later,
                    kTargetMs);
        std::printf("@startup_ms %s %.1f %.1f\n", name.c_str(), first, later);
    }
    std::filesystem::remove_all(base);
    std::printf("(%d runs each, whole process: start, compose, exit)\n", runs);
    return 0;
}
