/*
 * Binds the command-line options to the fields of the caller's Options, whose values stand as the
 * defaults, then parses argv into them. Two values go through locals first: the window size, which
 * is text until a pattern splits it, and the seed, where "not given" must stay distinct from 0.
 * The caller gets an exit code when the program should stop, or nothing when it should go on.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <regex>

#include "platform/physics2d/Physics2D.h"

namespace droplets {

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Droplets: pour, multiply and collect droplets."};
    std::string window = "540x960";
    std::uint32_t seed = 0;
    cli.set_version_flag("--version", std::string("droplets ") + DROPLETS_VERSION);
    cli.add_flag("--headless", o.headless, "Run without a window or sound device");
    // The environment variable is read only when the option is absent, so --data-dir wins over it.
    cli.add_option("--data-dir", o.dataDir, "Folder of the save file, settings, log and events")
        ->envname("DROPLETS_DATA_DIR");
    cli.add_option("--assets", o.assetsDir, "Folder of the game's assets");
    cli.add_option("--scene", o.scene, "Scene to start in (default Opening)");
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--fixed-dt", o.fixedDt, "Make every frame exactly S seconds, unpaced")
        ->check(CLI::Range(0.0001, 1.0));
    cli.add_flag("--autoplay", o.autoplay, "Let a bot press and steer like a player");
    cli.add_option("--autoplay-strategy", o.autoplayStrategy,
                   "How the bot steers: best (default), still or weakest")
        ->check(CLI::IsMember({"best", "still", "weakest"}));
    cli.add_option("--quit-after-wins", o.quitAfterWins, "Stop after N won levels")
        ->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", o.screenshot, "Write frame --screenshot-frame as a PNG");
    cli.add_option("--screenshot-frame", o.screenshotFrame, "Frame to write (default 60)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--window", window, "Window size WxH (default 540x960)");
    cli.add_option("--log-file", o.logFile, "Log file (default droplets.log in the data dir)");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random generator");
    cli.add_option("--physics-workers", o.physicsWorkers,
                   "Threads stepping the 2D physics (default: the cores, at most 4)")
        ->check(CLI::Range(1, engine::physics2d::kMaxWorkers));
    // Help and version requests arrive as exceptions derived from ParseError, so their handlers
    // must come before the general one; otherwise --help would end as an error with code 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", cli.help().c_str());
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::printf("%s\n", e.what());
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "droplets: %s\n", e.what());
        return 2;
    }
    std::smatch m;
    // The whole text must match, so 540x960 passes while 5x960 and 540x960px do not. At most five
    // digits also keeps std::stoi below from overflowing.
    static const std::regex size(R"((\d{2,5})x(\d{2,5}))");
    if (!std::regex_match(window, m, size)) {
        std::fprintf(stderr, "droplets: --window takes WxH, for example 540x960\n");
        return 2;
    }
    o.windowWidth = std::stoi(m[1]);
    o.windowHeight = std::stoi(m[2]);
    // The option converts to true when it was given, so --seed 0 is a real seed; without it o.seed
    // stays empty and App::Start seeds from the clock.
    if (*seedOpt) o.seed = seed;
    if (!o.screenshot.empty() && o.screenshotFrame < 0) o.screenshotFrame = 60;
    return std::nullopt;
}

}  // namespace droplets
