// level_check: validates every level resource and plays each one with the autoplay bot,
// headless, printing a table: level, droplets poured, droplets cloned, peak alive, game
// seconds to win, won. Exit code 0 when every level is sound and won.
//
//   level_check [--assets DIR] [--levels N] [--max-seconds S]
//   level_check --prepare LEVEL DIR   (a data dir that starts on LEVEL, for manual runs)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "app/App.h"
#include "app/RunStats.h"
#include "app/play/LevelEndDropletCounter.h"
#include "app/startup/GameInstaller.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/Error.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "tools/common/LevelDataDir.h"
#include "tools/level_check/LevelValidation.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    long long poured = 0, cloned = 0;
    int peakAlive = 0;
    double seconds = 0;
    bool won = false;
};

int AliveDroplets(engine::Engine& e) {
    int alive = 0;
    for (const auto& o : e.objects())
        if (o && !o->IsDestroyed() && o->activeInHierarchy() && o->name().starts_with("Droplet"))
            ++alive;
    return alive;
}

/// A data dir of this run that puts the player on `level`.
fs::path PrepareDataDir(int level) {
    const fs::path dir = fs::temp_directory_path() / ("level-check-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(level));
    droplets::PrepareLevelDataDir(level, dir);
    return dir;
}

Result Play(int level, const fs::path& assets, double maxSeconds, int& faults) {
    droplets::Options o;
    o.headless = true;
    o.autoplay = true;
    o.quitAfterWins = 1;
    o.fixedDt = 1.0 / 60;
    o.frames = static_cast<long long>(maxSeconds * 60) + 60;  // the opening second too
    o.seed = 1;
    o.dataDir = PrepareDataDir(level);
    if (!assets.empty()) o.assetsDir = assets;
    Result r;
    double startTime = -1;
    droplets::App app(o);
    app.afterFrame.push_back([&](droplets::App& a) {
        engine::Engine& e = a.engine();
        if (startTime < 0 && droplets::RunStats::poured > 0) startTime = e.time().time;
        r.peakAlive = std::max(r.peakAlive, AliveDroplets(e));
        if (startTime >= 0) r.seconds = e.time().time - startTime;
    });
    app.Start();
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
        // Where the run got stuck: what each container holds, and where the droplets are.
        for (LevelEndDropletCounter* c : app.engine().FindObjectsOfType<LevelEndDropletCounter>())
            std::fprintf(stderr, "level_check: level %d stuck: %s holds %d of %d\n", level,
                         c->gameObject().transform().Parent()->gameObject().name().c_str(),
                         c->count, c->max);
        int below = 0, total = 0;
        for (const auto& obj : app.engine().objects())
            if (obj && !obj->IsDestroyed() && obj->activeInHierarchy() &&
                obj->name().starts_with("Droplet")) {
                ++total;
                if (obj->transform().Position().y < -40) ++below;
            }
        std::fprintf(stderr, "level_check: level %d stuck: %d droplets alive, %d fell out\n", level,
                     total, below);
    }
    r.poured = droplets::RunStats::poured;
    r.cloned = droplets::RunStats::cloned;
    r.won = droplets::RunStats::wins > 0;
    fs::remove_all(o.dataDir);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Validates and plays every level resource headless"};
    fs::path assets;
    int levels = 6;
    double maxSeconds = 90;
    cli.add_option("--assets", assets, "The assets folder");
    cli.add_option("--levels", levels, "How many level resources to check (1..N)");
    cli.add_option("--max-seconds", maxSeconds, "Game seconds a level may take");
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

    int faults = 0;
    std::printf(
        "| level | droplets poured | droplets cloned | peak alive | game seconds to win | won |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int n = 1; n <= levels; ++n) {
        try {
            Result r = Play(n, assets, maxSeconds, faults);
            if (!r.won) ++faults;
            std::printf("| %d | %lld | %lld | %d | %.1f | %s |\n", n, r.poured, r.cloned,
                        r.peakAlive, r.seconds, r.won ? "yes" : "no");
            std::fflush(stdout);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "level_check: level %d: %s\n", n, e.what());
            ++faults;
        }
    }
    return faults == 0 ? 0 : 1;
}
