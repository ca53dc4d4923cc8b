#pragma once
// Runs the whole game headless in a fresh data folder of its own, the way the command line
// does, and reads back what it wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/RunStats.h"
#include "app/bot/AutoPlayer.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace game_test {

namespace fs = std::filesystem;

using test_support::ReadBytes;

inline std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class GameRun : public ::testing::Test {
  protected:
    GameRun() {
        dir = test_support::MakeTempDir("game");
        engine::log::ClearSinks();
    }
    ~GameRun() override {
        engine::log::ClearSinks();
        fs::remove_all(dir);
    }

    /// One run of the game; returns the frames it ran.
    long long Run(droplets::Options o) {
        o.headless = true;
        o.dataDir = dir;
        if (o.assetsDir.empty()) o.assetsDir = DROPLETS_SOURCE_ASSETS;
        o.fixedDt = 1.0 / 60;
        if (!o.seed) o.seed = 1;
        droplets::App app(o);
        app.Start();
        if (bot) droplets::AutoPlayer::Install(app.engine(), *bot);
        while (app.Step()) {
            if (inspect) inspect(app);
        }
        stats = droplets::RunStats::Of(app.engine());
        return app.frame();
    }

    /// The saved level number, read from the save file's JSON text.
    int SavedLevel() const {
        const std::string text = ReadBytes(dir / "PlayerProgress_{0}.dat");
        const auto at = text.find("\"level\":");
        if (at == std::string::npos) return -1;
        return std::atoi(text.c_str() + at + 8);
    }

    std::vector<std::string> Analytics() const { return Lines(dir / "analytics.jsonl"); }

    fs::path dir;
    /// The counters of the last run, taken as it ended.
    droplets::RunStats stats;
    std::function<void(droplets::App&)> inspect;
    /// A bot of this strategy plays the run (leave Options.autoplay off).
    std::optional<droplets::BotStrategy> bot;
};

}  // namespace game_test
