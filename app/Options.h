#pragma once
// The command line of droplets (see the README for each option).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace droplets {

struct Options {
    bool headless = false;
    std::filesystem::path dataDir;    // empty: --data-dir, DROPLETS_DATA_DIR, else the OS's
    std::filesystem::path assetsDir;  // empty: beside the binary, else the source tree
    std::string scene = "Opening";
    long long frames = -1;  // stop after this many frames (-1: never)
    double fixedDt = 0;     // >0: every frame lasts exactly this long, unpaced
    bool autoplay = false;
    std::string autoplayStrategy = "best";  // the bot's: best, still or weakest
    int quitAfterWins = -1;
    std::filesystem::path screenshot;
    long long screenshotFrame = -1;
    int windowWidth = 540;
    int windowHeight = 960;
    std::filesystem::path logFile;  // empty: droplets.log in the data dir
    std::optional<std::uint32_t> seed;
    int physicsWorkers = 0;  // threads of the 2D physics; 0: the cores, at most 4
};

/// Parses the command line. Returns nothing to go on, or the exit code to leave with
/// (0 after --help, 2 after printing a one-line error).
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace droplets
