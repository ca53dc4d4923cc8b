// level_check: validates every level resource and plays each one with the autoplay bot,
// headless, once per bot strategy, printing a table (level, strategy, droplets poured,
// droplets cloned, peak alive, most bodies stepped, game seconds from the first pour to the end,
// drags, won, lost) and one line a run for scripts:
//   @level N strategy S poured P cloned C peak K bodies B seconds T drags D won yes|no
//          lost yes|no
// (peak: the most droplets alive at once, still water included; bodies: the most bodies the
// physics stepped at once).
// "lost" means the lose panel was shown; the run ends there; "drags" counts how often the
// bot's steering turned. Then the balance: each stage played by the best steering with its
// target out of reach, what it delivers into the glass against the target and against what
// still and weakest delivered, a table and one line a stage:
//   @delivered N stage S target T best B still L weakest W share P
// and one line for each gate the best steering never reached. Exit code 0 when every level
// is sound and every run ends as its strategy should (best wins and is never lost; still and
// weakest, the player who never steers or steers to the weakest gates, are lost; single,
// one drag at the press and then still, is lost from level 3 on), the best steering meets
// the play rules and every stage the balance rule (tools/level_check/Balance.h).
//
//   level_check [--assets DIR] [--levels N | --level N...] [--max-seconds S]
//               [--strategy best|still|weakest|single]...   (all four when none is given;
//                                                           the balance needs the first three)
//   level_check --delivered [--level N]...   (the balance table only)
//   level_check --prepare LEVEL DIR   (a data dir that starts on LEVEL, for manual runs)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <CLI/CLI.hpp>

#include "app/App.h"
#include "app/RunStats.h"
#include "app/bot/AutoPlayer.h"
#include "app/play/LevelEndDropletCounter.h"
#include "app/play/Multiplier.h"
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
#include "tools/level_check/Balance.h"
#include "tools/level_check/Delivery.h"
#include "tools/level_check/LevelValidation.h"
#include "tools/level_check/PlayValidation.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    long long poured = 0, cloned = 0;
    int peakAlive = 0;
    int peakBodies = 0;  // the most bodies stepped at once
    double seconds = 0;
    bool won = false;
    bool lost = false;  // the lose panel was shown
    int drags = 0;
    std::vector<int> held;               // the most each glass held, top stage first
    std::vector<std::string> unreached;  // gates no droplet entered
};

bool LosePanelShown(engine::Engine& e) {
    UIManager* ui = e.FindActive<UIManager>();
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
    std::vector<const engine::GameObject*> glasses;  // each counter's object, top stage first
    droplets::App app(o);
    app.afterFrame.push_back([&](droplets::App& a) {
        engine::Engine& e = a.engine();
        // Found afresh every frame: a glass's counter goes when its bar breaks.
        std::vector<LevelEndDropletCounter*> counters = e.FindAllActive<LevelEndDropletCounter>();
        if (glasses.empty() && e.FindActive<Level>()) {
            std::sort(counters.begin(), counters.end(), [](auto* x, auto* y) {
                return x->transform().Position().y > y->transform().Position().y;
            });
            for (auto* c : counters) glasses.push_back(&c->gameObject());
            r.held.assign(glasses.size(), 0);
        }
        for (auto* c : counters)
            for (std::size_t i = 0; i < glasses.size(); ++i)
                if (glasses[i] == &c->gameObject()) r.held[i] = std::max(r.held[i], c->count);
        // The level is checked where it stands in the scene once its first frames have run
        // (the start panel's text has found its place by then; the bot presses at 0.5 s).
        if (e.FindActive<Level>() && ++levelFrames == 10) {
            for (const std::string& f : droplets::ValidateLevelInPlay(e, file)) {
                std::fprintf(stderr, "level_check: %s\n", f.c_str());
                ++faults;
            }
        }
        if (startTime < 0 && droplets::RunStats::Of(e).poured > 0) startTime = e.time().time;
        r.peakAlive = std::max(r.peakAlive, droplets::AliveDroplets(e));
        r.peakBodies = std::max(r.peakBodies, droplets::SteppedBodies(e));
        if (startTime >= 0) r.seconds = e.time().time - startTime;
        if (LosePanelShown(e)) {
            r.lost = true;
            a.Quit();  // the bot would tap retry next
        }
    });
    app.Start();
    droplets::AutoPlayer& bot = droplets::AutoPlayer::Install(app.engine(), strategy);
    // The level template as authored, read through the running game's loader.
    const std::string path = GameInstaller::LevelResourcePath(level);
    if (engine::GameObject* templ = engine::Resources::Load(app.engine(), path)) {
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
    if (droplets::RunStats::Of(app.engine()).wins == 0) {
        // How far the run got: what each container still standing holds (how close a losing
        // strategy came), and where the droplets are.
        const char* name = droplets::BotStrategyName(strategy);
        for (LevelEndDropletCounter* c : app.engine().FindAllActive<LevelEndDropletCounter>())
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
    for (Multiplier* m : app.engine().FindAllActive<Multiplier>(true))
        if (m->TriggeredID.empty()) {
            const engine::Vec3 p = m->transform().Position();
            char line[160];
            std::snprintf(line, sizeof line, "gate '%s' at x %.1f, y %.1f",
                          m->gameObject().name().c_str(), p.x, p.y);
            r.unreached.emplace_back(line);
        }
    r.drags = bot.drags();
    r.poured = droplets::RunStats::Of(app.engine()).poured;
    r.cloned = droplets::RunStats::Of(app.engine()).cloned;
    r.won = droplets::RunStats::Of(app.engine()).wins > 0;
    fs::remove_all(o.dataDir);
    return r;
}

/// What still and weakest brought into each glass of a level, top stage first.
struct Losers {
    std::vector<int> still, weakest;
};

int At(const std::vector<int>& v, std::size_t i) {
    return i < v.size() ? v[i] : 0;
}

/// The balance table: every stage's target, what the best steering delivers into its glass
/// when the target is out of reach, what still and weakest brought there, and the share the
/// target is of the best delivery. One line a stage for scripts:
///   @delivered N stage S target T best B still L weakest W share P
/// Returns the number of balance faults, each printed to stderr.
int Balance(const std::vector<int>& levels, const std::map<int, Losers>& losers,
            const fs::path& assets, double maxSeconds) {
    std::printf("| level | stage | target | best delivers | target / best | still | weakest |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    std::vector<std::string> lines, faults;
    for (int n : levels)
        for (int stage = 0; stage < 2; ++stage) {
            const droplets::Delivery d =
                droplets::Delivered(n, stage, droplets::BotStrategy::Best, assets, maxSeconds);
            if (d.target == 0) break;  // no such stage
            droplets::StageBalance b;
            b.level = n;
            b.stage = stage + 1;
            b.target = d.target;
            b.best = d.delivered;
            if (auto it = losers.find(n); it != losers.end()) {
                b.still = At(it->second.still, static_cast<std::size_t>(stage));
                b.weakest = At(it->second.weakest, static_cast<std::size_t>(stage));
            }
            const double share = b.best > 0 ? 100.0 * b.target / b.best : 0.0;
            std::printf("| %d | %d | %d | %d | %.0f %% | %d | %d |\n", n, b.stage, b.target, b.best,
                        share, b.still, b.weakest);
            std::fflush(stdout);
            char line[200];
            std::snprintf(line, sizeof line,
                          "@delivered %d stage %d target %d best %d still %d weakest %d share %.0f",
                          n, b.stage, b.target, b.best, b.still, b.weakest, share);
            lines.emplace_back(line);
            for (const std::string& f : droplets::BalanceFaults(b)) faults.push_back(f);
        }
    std::printf("\n");
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    for (const std::string& f : faults) std::fprintf(stderr, "level_check: %s\n", f.c_str());
    return static_cast<int>(faults.size());
}

bool Has(const std::vector<droplets::BotStrategy>& all, droplets::BotStrategy s) {
    return std::find(all.begin(), all.end(), s) != all.end();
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
                   "Bot strategy: best, still, weakest or single (all four when none is given); "
                   "give it again for more")
        ->check(CLI::IsMember({"best", "still", "weakest", "single"}));
    bool delivered = false;
    cli.add_flag("--delivered", delivered,
                 "Print the balance only: each stage's target against what the best steering "
                 "delivers into its glass and what still and weakest bring there");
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

    using droplets::BotStrategy;
    std::vector<BotStrategy> strategies;
    for (const std::string& name : strategyNames)
        strategies.push_back(*droplets::ParseBotStrategy(name));
    if (strategies.empty() || delivered)
        strategies = delivered ? std::vector{BotStrategy::Still, BotStrategy::Weakest}
                               : std::vector{BotStrategy::Best, BotStrategy::Still,
                                             BotStrategy::Weakest, BotStrategy::Single};

    if (only.empty())
        for (int n = 1; n <= levels; ++n) only.push_back(n);

    int faults = 0;
    std::vector<std::string> lines;
    std::map<int, Losers> losers;
    FILE* table = delivered ? stderr : stdout;  // --delivered prints the balance table only
    std::fprintf(
        table,
        "| level | strategy | droplets poured | droplets cloned | peak alive | most bodies "
        "stepped | game seconds | drags | won | lost |\n");
    std::fprintf(table, "|---|---|---|---|---|---|---|---|---|---|\n");
    for (int n : only) {
        for (BotStrategy strategy : strategies) {
            const char* name = droplets::BotStrategyName(strategy);
            try {
                // The resource is validated once a level, on its first run.
                int validationFaults = 0;
                Result r = Play(n, strategy, assets, maxSeconds, validationFaults);
                if (strategy == strategies.front()) faults += validationFaults;
                const bool shouldWin = strategy == BotStrategy::Best;
                // Levels 1 and 2 may teach with one drag; from level 3 on it loses.
                const bool judged = strategy != BotStrategy::Single || n >= 3;
                if (judged && (r.won != shouldWin || r.lost == shouldWin)) {
                    std::fprintf(stderr, "level_check: level %d with strategy %s should be %s\n", n,
                                 name, shouldWin ? "won" : "lost");
                    ++faults;
                }
                if (strategy == BotStrategy::Best) {
                    for (const std::string& f : droplets::BestPlayFaults(n, r.seconds, r.drags)) {
                        std::fprintf(stderr, "level_check: %s\n", f.c_str());
                        ++faults;
                    }
                    for (const std::string& g : r.unreached)
                        std::fprintf(stderr,
                                     "level_check: level %d: the best strategy never reaches %s\n",
                                     n, g.c_str());
                }
                if (strategy == BotStrategy::Still) losers[n].still = r.held;
                if (strategy == BotStrategy::Weakest) losers[n].weakest = r.held;
                std::fprintf(table, "| %d | %s | %lld | %lld | %d | %d | %.1f | %d | %s | %s |\n",
                             n, name, r.poured, r.cloned, r.peakAlive, r.peakBodies, r.seconds,
                             r.drags, r.won ? "yes" : "no", r.lost ? "yes" : "no");
                std::fflush(table);
                char line[256];
                std::snprintf(line, sizeof line,
                              "@level %d strategy %s poured %lld cloned %lld peak %d bodies %d "
                              "seconds %.1f drags %d won %s lost %s",
                              n, name, r.poured, r.cloned, r.peakAlive, r.peakBodies, r.seconds,
                              r.drags, r.won ? "yes" : "no", r.lost ? "yes" : "no");
                lines.emplace_back(line);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "level_check: level %d: %s\n", n, e.what());
                ++faults;
            }
        }
    }
    // After the table, so the table stays one block a script can paste.
    std::fprintf(table, "\n");
    for (const std::string& line : lines) std::fprintf(table, "%s\n", line.c_str());
    if (delivered || (Has(strategies, BotStrategy::Best) && Has(strategies, BotStrategy::Still) &&
                      Has(strategies, BotStrategy::Weakest))) {
        std::printf("\n");
        faults += Balance(only, losers, assets, maxSeconds);
    }
    return faults == 0 ? 0 : 1;
}
