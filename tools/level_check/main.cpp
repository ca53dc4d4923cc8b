// level_check: validates every level resource and plays each one with the autoplay bot,
// headless, once per bot strategy, printing a table (level, strategy, droplets poured,
// droplets cloned, peak alive, game seconds from the first pour to the end, won, lost) and
// one line a run for scripts:
//   @level N strategy S poured P cloned C peak K seconds T won yes|no lost yes|no
// "lost" means the lose panel was shown; the run ends there. Exit code 0 when every level is
// sound and every run ends as its strategy should: best wins and is never lost; still and
// weakest (the player who never steers, or steers to the weakest gates) are lost.
//
//   level_check [--assets DIR] [--levels N | --level N...] [--max-seconds S]
//               [--strategy best|still|weakest]...
//   level_check --delivered [--level N]...   (the balance: each stage's target against what
//                                            the best steering delivers into its glass)
//   level_check --prepare LEVEL DIR   (a data dir that starts on LEVEL, for manual runs)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "app/App.h"
#include "app/RunStats.h"
#include "app/bot/AutoPlayer.h"
#include "app/play/LevelEndDropletCounter.h"
#include "app/startup/GameInstaller.h"
#include "app/startup/Level.h"
#include "app/ui/UIManager.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/Error.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "tools/common/AliveDroplets.h"
#include "tools/common/LevelDataDir.h"
#include "tools/level_check/Delivery.h"
#include "tools/level_check/LevelValidation.h"
#include "tools/level_check/PlayValidation.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    long long poured = 0, cloned = 0;
    int peakAlive = 0;
    double seconds = 0;
    bool won = false;
    bool lost = false;  // the lose panel was shown
};

bool LosePanelShown(engine::Engine& e) {
    UIManager* ui = e.FindObjectOfType<UIManager>();
    return ui && ui->LooseUI && ui->LooseUI->activeInHierarchy();
}

/// A data dir of this run that puts the player on `level`.
fs::path PrepareDataDir(int level) {
    const fs::path dir = fs::temp_directory_path() / ("level-check-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(level));
    droplets::PrepareLevelDataDir(level, dir);
    return dir;
}

Result Play(int level, droplets::BotStrategy strategy, const fs::path& assets, double maxSeconds,
            int& faults) {
    droplets::Options o;
    o.headless = true;
    o.quitAfterWins = 1;
    o.fixedDt = 1.0 / 60;
    o.frames = static_cast<long long>(maxSeconds * 60) + 60;  // the opening second too
    o.seed = 1;
    o.dataDir = PrepareDataDir(level);
    if (!assets.empty()) o.assetsDir = assets;
    Result r;
    double startTime = -1;
    int levelFrames = 0;  // frames the level has been up
    const std::string file = "resources/" + GameInstaller::LevelResourcePath(level) + ".json";
    droplets::App app(o);
    app.afterFrame.push_back([&](droplets::App& a) {
        engine::Engine& e = a.engine();
        // The level is checked where it stands in the scene once its first frames have run
        // (the start panel's text has found its place by then; the bot presses at 0.5 s).
        if (e.FindObjectOfType<Level>() && ++levelFrames == 10) {
            for (const std::string& f : droplets::ValidateLevelInPlay(e, file)) {
                std::fprintf(stderr, "level_check: %s\n", f.c_str());
                ++faults;
            }
        }
        if (startTime < 0 && droplets::RunStats::poured > 0) startTime = e.time().time;
        r.peakAlive = std::max(r.peakAlive, droplets::AliveDroplets(e));
        if (startTime >= 0) r.seconds = e.time().time - startTime;
        if (LosePanelShown(e)) {
            r.lost = true;
            a.Quit();  // the bot would tap retry next
        }
    });
    app.Start();
    droplets::AutoPlayer::Install(app.engine(), strategy);
    // The level template as authored, read through the running game's loader.
    const std::string path = GameInstaller::LevelResourcePath(level);
    if (engine::GameObject* templ = engine::Resources::Load(path)) {
        for (const std::string& f :
             droplets::ValidateLevel(*templ, "resources/" + path + ".json")) {
            std::fprintf(stderr, "level_check: %s\n", f.c_str());
            ++faults;
        }
    } else {
        std::fprintf(stderr, "level_check: %s could not be loaded\n", path.c_str());
        ++faults;
    }
    while (app.Step()) {
    }
    if (droplets::RunStats::wins == 0) {
        // How far the run got: what each container still standing holds (how close a losing
        // strategy came), and where the droplets are.
        const char* name = droplets::BotStrategyName(strategy);
        for (LevelEndDropletCounter* c : app.engine().FindObjectsOfType<LevelEndDropletCounter>())
            std::fprintf(stderr, "level_check: level %d (%s) ended: %s holds %d of %d\n", level,
                         name, c->gameObject().transform().Parent()->gameObject().name().c_str(),
                         c->count, c->max);
        int below = 0, total = 0;
        for (const auto& obj : app.engine().objects())
            if (obj && !obj->IsDestroyed() && obj->activeInHierarchy() &&
                obj->name().starts_with("Droplet")) {
                ++total;
                if (obj->transform().Position().y < -40) ++below;
            }
        std::fprintf(stderr, "level_check: level %d (%s) ended: %d droplets alive, %d fell out\n",
                     level, name, total, below);
    }
    r.poured = droplets::RunStats::poured;
    r.cloned = droplets::RunStats::cloned;
    r.won = droplets::RunStats::wins > 0;
    fs::remove_all(o.dataDir);
    return r;
}

/// The balance table: every stage's target, what the best steering delivers into its glass
/// when the target is out of reach, and the share the target is of it. One line a stage for
/// scripts: @delivered N stage S target T best D share P
int PrintDeliveries(const std::vector<int>& levels, const fs::path& assets, double maxSeconds) {
    std::printf("| level | stage | target | best steering delivers | target / delivered |\n");
    std::printf("|---|---|---|---|---|\n");
    std::vector<std::string> lines;
    for (int n : levels)
        for (int stage = 0; stage < 2; ++stage) {
            const droplets::Delivery d =
                droplets::Delivered(n, stage, droplets::BotStrategy::Best, assets, maxSeconds);
            if (d.target == 0) break;  // no such stage
            const double share = d.delivered > 0 ? 100.0 * d.target / d.delivered : 0.0;
            std::printf("| %d | %d | %d | %d | %.0f %% |\n", n, stage + 1, d.target, d.delivered,
                        share);
            std::fflush(stdout);
            char line[160];
            std::snprintf(line, sizeof line, "@delivered %d stage %d target %d best %d share %.0f",
                          n, stage + 1, d.target, d.delivered, share);
            lines.emplace_back(line);
        }
    std::printf("\n");
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Validates and plays every level resource headless"};
    fs::path assets;
    int levels = 6;
    double maxSeconds = 90;
    cli.add_option("--assets", assets, "The assets folder");
    cli.add_option("--levels", levels, "How many level resources to check (1..N)");
    std::vector<int> only;
    cli.add_option("--level", only, "Check only this level; give it again for more");
    cli.add_option("--max-seconds", maxSeconds, "Game seconds a level may take");
    std::vector<std::string> strategyNames;
    cli.add_option("--strategy", strategyNames,
                   "Bot strategy: best (default), still or weakest; give it again for more")
        ->check(CLI::IsMember({"best", "still", "weakest"}));
    bool delivered = false;
    cli.add_flag("--delivered", delivered,
                 "Play each stage with its target out of reach and print what the best steering "
                 "delivers into its glass against the target");
    std::vector<std::string> prepare;
    cli.add_option("--prepare", prepare, "LEVEL DIR: write a data dir on that level and stop")
        ->expected(2);
    CLI11_PARSE(cli, argc, argv);
    if (!prepare.empty()) {
        droplets::PrepareLevelDataDir(std::atoi(prepare[0].c_str()), prepare[1]);
        return 0;
    }
    engine::log::ClearSinks();
    engine::log::AddSink(engine::log::MakeStderrSink(engine::log::Level::Error));

    std::vector<droplets::BotStrategy> strategies;
    for (const std::string& name : strategyNames)
        strategies.push_back(*droplets::ParseBotStrategy(name));
    if (strategies.empty()) strategies.push_back(droplets::BotStrategy::Best);

    if (only.empty())
        for (int n = 1; n <= levels; ++n) only.push_back(n);
    if (delivered) return PrintDeliveries(only, assets, maxSeconds);

    int faults = 0;
    std::vector<std::string> lines;
    std::printf(
        "| level | strategy | droplets poured | droplets cloned | peak alive | game seconds | won "
        "| lost |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (int n : only) {
        for (droplets::BotStrategy strategy : strategies) {
            const char* name = droplets::BotStrategyName(strategy);
            try {
                // The resource is validated once a level, on its first run.
                int validationFaults = 0;
                Result r = Play(n, strategy, assets, maxSeconds, validationFaults);
                if (strategy == strategies.front()) faults += validationFaults;
                const bool shouldWin = strategy == droplets::BotStrategy::Best;
                if (r.won != shouldWin || r.lost == shouldWin) {
                    std::fprintf(stderr, "level_check: level %d with strategy %s should be %s\n", n,
                                 name, shouldWin ? "won" : "lost");
                    ++faults;
                }
                std::printf("| %d | %s | %lld | %lld | %d | %.1f | %s | %s |\n", n, name, r.poured,
                            r.cloned, r.peakAlive, r.seconds, r.won ? "yes" : "no",
                            r.lost ? "yes" : "no");
                std::fflush(stdout);
                char line[256];
                std::snprintf(line, sizeof line,
                              "@level %d strategy %s poured %lld cloned %lld peak %d seconds %.1f "
                              "won %s lost %s",
                              n, name, r.poured, r.cloned, r.peakAlive, r.seconds,
                              r.won ? "yes" : "no", r.lost ? "yes" : "no");
                lines.emplace_back(line);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "level_check: level %d: %s\n", n, e.what());
                ++faults;
            }
        }
    }
    // After the table, so the table stays one block a script can paste.
    std::printf("\n");
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    return faults == 0 ? 0 : 1;
}
