// The shipped level files and game scene, played by the bot: the spout's pour sound plays
// while it emits, the break sound is the break moment's alone, and droplets striking the
// steered body give haptic pulses, spaced, as the log tells.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/play/FluidEmitter.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Engine.h"
#include "platform/graphics/TextLabel.h"
#include "platform/haptics/Haptics.h"
#include "tests/game/GameRunFixture.h"
#include "tools/common/LevelDataDir.h"

namespace game_test {
namespace {

class ShippedLevel : public GameRun, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevel, ThePourSoundPlaysWhileTheSpoutEmitsAndStopsAfter) {
    // Every spout of the level on its own (a level may hand the pour from one to another);
    // the run goes on past a win until every spout has run dry.
    const int level = GetParam();
    droplets::PrepareLevelDataDir(level, dir);
    droplets::Options o;
    o.autoplay = true;
    o.frames = 60 * 40;
    int emittingFrames = 0, playingWhileEmitting = 0, playingAfter = 0, framesAfter = 0;
    inspect = [&](droplets::App& app) {
        const auto spouts = app.engine().FindAllActive<FluidEmitter>();
        if (spouts.empty() || droplets::RunStats::Of(app.engine()).poured == 0) return;
        bool allDone = true;
        for (FluidEmitter* spout : spouts) {
            if (!spout->source || !spout->StartEmit) {
                allDone = false;
                continue;
            }
            const bool playing = spout->source->IsPlaying();
            if (!spout->Finished()) {
                allDone = false;
                ++emittingFrames;
                playingWhileEmitting += playing;
            } else {
                playingAfter += playing;
            }
        }
        if (allDone && ++framesAfter >= 30) app.Quit();
    };
    Run(o);
    ASSERT_GT(emittingFrames, 30) << "level " << level << " hardly poured";
    EXPECT_EQ(playingWhileEmitting, emittingFrames) << "level " << level;
    EXPECT_GT(framesAfter, 0) << "level " << level << " never finished pouring";
    EXPECT_EQ(playingAfter, 0) << "level " << level;
}

// The break moment plays the break sound; a level that also authors a source of it under
// its bar's pieces (woken as they appear) doubles the sound at every break.
TEST_P(ShippedLevel, AuthorsNoBreakSoundOfItsOwn) {
    const std::string path = std::string(DROPLETS_SOURCE_ASSETS) + "/resources/Levels/" +
                             std::to_string(GetParam()) + ".json";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    const auto level = nlohmann::json::parse(in);
    for (const auto& object : level.at("objects"))
        for (const auto& c : object.value("components", nlohmann::json::array()))
            EXPECT_FALSE(c.value("type", "") == "AudioSource" &&
                         c.value("clip", "") == "sounds/break.ogg")
                << path << ": object '" << object.value("name", "") << "' plays the break sound";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// Game seconds of every "haptic pulse: <name> at <t> s" line of a log.
std::vector<double> PulseTimes(const std::vector<std::string>& log, const std::string& name) {
    std::vector<double> out;
    const std::string key = "haptic pulse: " + name + " at ";
    for (const std::string& line : log) {
        const auto at = line.find(key);
        if (at != std::string::npos) out.push_back(std::atof(line.c_str() + at + key.size()));
    }
    return out;
}

// The steered body's collisions, counted from the log of a level won by the best
// strategy: they tap all through the level, never more than twice in any second.
TEST_P(ShippedLevel, CollisionPulsesComeAtMostTwiceASecond) {
    droplets::PrepareLevelDataDir(GetParam(), dir);
    droplets::Options o;
    o.autoplay = true;
    o.quitAfterWins = 1;
    o.frames = 60 * 40;
    Run(o);
    ASSERT_EQ(stats.wins, 1) << "the level was not won";
    const std::vector<std::string> log = Lines(dir / "droplets.log");
    const std::vector<double> t = PulseTimes(log, "Success");
    EXPECT_GT(t.size(), 3u) << "the stream strikes the funnel through the level";
    // Any second holding three pulses holds a pair of them two apart.
    for (std::size_t i = 2; i < t.size(); ++i)
        EXPECT_GE(t[i] - t[i - 2], 1.0) << "three pulses within a second at " << t[i] << " s";
}

}  // namespace
}  // namespace game_test
