// Wall time from process start to the opening scene composed: runs `droplets --headless
// --frames 0` (which exits once the first scene is loaded and composed) many times on a
// fresh data dir each and prints the median beside the target. The one-second wait of the
// opening routine is not part of it: the run stops before the first frame.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::string binary = argc > 2 ? argv[2] : DROPLETS_BINARY;
    const auto base = std::filesystem::temp_directory_path() / ("droplets-startup-" + std::to_string(::getpid()));
    std::vector<double> firstStart, laterStart;
    for (int i = 0; i < runs; ++i) {
        const auto dir = base / std::to_string(i);
        std::filesystem::create_directories(dir);
        for (int pass = 0; pass < 2; ++pass) {  // an empty data dir, then one with a save
            std::string dataDir = dir.string();
            std::vector<std::string> args = {binary, "--headless", "--frames", "0", "--data-dir", dataDir};
            std::vector<char*> cargv;
            for (auto& a : args) cargv.push_back(a.data());
            cargv.push_back(nullptr);
            const auto t0 = std::chrono::steady_clock::now();
            pid_t pid = 0;
            if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, cargv.data(), environ) != 0) {
                std::fprintf(stderr, "bench_startup: cannot start %s\n", binary.c_str());
                return 1;
            }
            int status = 0;
            waitpid(pid, &status, 0);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "bench_startup: run %d failed\n", i);
                return 1;
            }
            (pass == 0 ? firstStart : laterStart).push_back(ms);
        }
    }
    std::filesystem::remove_all(base);
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("%-44s %10s %10s\n", "figure", "median", "target");
    std::printf("%-44s %8.1f ms %7s ms\n", "start-up to opening composed (first start)", median(firstStart), "100");
    std::printf("%-44s %8.1f ms %7s ms\n", "start-up to opening composed (saved record)", median(laterStart), "100");
    std::printf("(%d runs each, whole process: start, compose, exit)\n", runs);
    return 0;
}
