// Soak: the autoplay bot plays DROPLETS_SOAK_LEVELS levels in a row in the real game
// binary, headless. The run must end cleanly, every level must be won and saved, and
// resident memory must stay flat once the first cycle of six levels has been played
// (growth under 5 percent). Under the sanitizers a clean end also means no leak and no
// undefined behaviour; memory is not judged there (the sanitizer's quarantine grows).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

int CountCompleted(const fs::path& analytics) {
    std::ifstream in(analytics);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"status\":\"Complete\"") != std::string::npos) ++n;
    return n;
}

TEST(Soak, LevelsInARowWithFlatMemory) {
    const int kLevels = DROPLETS_SOAK_LEVELS;
    const fs::path dir = test_support::MakeTempDir("soak");
    ASSERT_FALSE(dir.empty());
    std::vector<std::string> args = {DROPLETS_BINARY,
                                     "--headless",
                                     "--autoplay",
                                     "--fixed-dt",
                                     "0.0166667",
                                     "--quit-after-wins",
                                     std::to_string(kLevels),
                                     "--seed",
                                     "3",
                                     "--data-dir",
                                     dir.string(),
                                     "--frames",
                                     std::to_string(kLevels * 60 * 40)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);

    // Resident memory at its most in the first cycle of six levels, and the most seen from
    // the third cycle on: the levels differ in size (the sixth peaks at thousands of
    // droplets), so each cycle's peak is what compares, not a moment between two levels.
    long afterFirstCycle = -1, peakLater = 0;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        const long rss = ResidentKb(pid);
        const int won = CountCompleted(dir / "analytics.jsonl");
        if (won <= 6) afterFirstCycle = std::max(afterFirstCycle, rss);
        if (won >= 12) peakLater = std::max(peakLater, rss);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the game did not exit by itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(CountCompleted(dir / "analytics.jsonl"), kLevels);

    std::ifstream save(dir / "PlayerProgress_{0}.dat", std::ios::binary);
    std::stringstream bytes;
    bytes << save.rdbuf();
    EXPECT_NE(bytes.str().find("\"level\":" + std::to_string(kLevels + 1)), std::string::npos);

    fs::remove_all(dir);
#ifndef DROPLETS_SOAK_SANITIZED
    ASSERT_GT(afterFirstCycle, 0);
    ASSERT_GT(peakLater, 0);
    const double growth = double(peakLater - afterFirstCycle) / double(afterFirstCycle);
    RecordProperty("rss_after_six_kb", std::to_string(afterFirstCycle));
    RecordProperty("rss_peak_later_kb", std::to_string(peakLater));
    std::printf("soak: resident at most %ld kB in the first six levels, %ld kB later (%+.1f%%)\n",
                afterFirstCycle, peakLater, growth * 100);
    EXPECT_LT(growth, 0.05);
#endif
}

}  // namespace
