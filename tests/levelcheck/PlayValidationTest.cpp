// The level checker's half that measures a level in the running game scene: a collider in
// the steered body's reach (where it starts, anywhere it is dragged to, on either stage,
// with a moving part's whole travel) and a gate under the start panel's text are found in
// a level that has one, and a sound level has none. The level is a small two-stage fixture
// of this folder's own, played as level 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/startup/Level.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "tests/support/TempDir.h"
#include "tools/common/LevelDataDir.h"
#include "tools/level_check/PlayValidation.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLevel = "resources/Levels/1.json";
constexpr const char* kReach = ": lies within the steered body's reach (it would pass through it)";

struct Case {
    const char* name;
    /// The fixture's text with the first `from` of each pair replaced by its `to`.
    std::vector<std::pair<std::string, std::string>> edits;
    std::vector<std::string> faults;  ///< what the check finds, after "<file>: object "
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"SoundLevel", {}, {}},
        // The steered body stands at y 3.3, x 0: the gate is where it starts.
        {"StartsInsideAGate",
         {{R"("position": [-1.6, 1.7, 0])", R"("position": [-1.6, 3.3, 0])"}},
         {std::string("'Gate 2x'") + kReach}},
        // Clear of where the body starts, but in its way when it is dragged right.
        {"DraggedThroughAGate",
         {{R"("position": [-3.4, -3.5, 0])", R"("position": [4.0, 3.3, 0])"}},
         {std::string("'Side gate'") + kReach}},
        // At its height but out of reach where it stands; its swing brings it in.
        {"MovingPartSwingsIntoReach",
         {{R"("Range": 0.3)", R"("Range": 1.5)"}},
         {std::string("'Paddle'") + kReach}},
        // Out of reach on the first stage; on the second the body stands 20 m lower.
        {"InReachOnTheSecondStage",
         {{R"("position": [3.0, 6.5, 0])", R"("position": [3.0, 3.3, 0])"}},
         {std::string("'Ledge'") + kReach}},
        // Only its label is drawn, so the text keeps clear of that, not of its wide area.
        {"GateUnderTheStartText",
         {{R"("position": [-3.4, -3.5, 0])", R"("position": [-3.4, -0.5, 0])"},
          {R"("size": [1.0, 0.6])", R"("size": [9.0, 0.6])"}},
         {"'Side gate': lies under the start panel's text 'TAP TO PLAY'"}},
    };
    return cases;
}

class PlayValidationTest : public ::testing::TestWithParam<Case> {
  protected:
    PlayValidationTest() { engine::log::ClearSinks(); }
    ~PlayValidationTest() override { fs::remove_all(dir_); }

    /// A copy of the assets with level 1 patched, played to the frame the checker measures.
    std::vector<std::string> Faults(const Case& c) {
        const fs::path assets = dir_ / "assets";
        fs::copy(DROPLETS_SOURCE_ASSETS, assets, fs::copy_options::recursive);
        std::string text =
            test_support::ReadBytes(fs::path(DROPLETS_TEST_DATA) / "TwoStageFixture.json");
        for (const auto& [from, to] : c.edits) {
            const auto at = text.find(from);
            if (at == std::string::npos) {
                ADD_FAILURE() << "the fixture no longer holds " << from;
                return {};
            }
            text.replace(at, from.size(), to);
        }
        test_support::WriteBytes(assets / kLevel, text);
        droplets::Options o;
        o.headless = true;
        o.fixedDt = 1.0 / 60;
        o.frames = 600;
        o.seed = 1;
        o.assetsDir = assets;
        o.dataDir = dir_ / "data";
        droplets::PrepareLevelDataDir(1, o.dataDir);
        std::vector<std::string> faults;
        bool measured = false;
        int levelFrames = 0;
        droplets::App app(o);
        app.afterFrame.push_back([&](droplets::App& a) {
            // As the checker does: once the start panel's text has found its place.
            if (!a.engine().FindActive<Level>() || ++levelFrames < 10) return;
            faults = droplets::ValidateLevelInPlay(a.engine(), kLevel);
            measured = true;
            a.Quit();
        });
        app.Start();
        while (app.Step()) {
        }
        EXPECT_TRUE(measured) << "the level never came up";
        return faults;
    }

    fs::path dir_ = test_support::MakeTempDir("play-validation");
};

TEST_P(PlayValidationTest, FindsWhatTheLevelHasAndNothingElse) {
    const Case& c = GetParam();
    std::vector<std::string> expected;
    for (const std::string& f : c.faults) expected.push_back(std::string(kLevel) + ": object " + f);
    EXPECT_EQ(Faults(c), expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayValidationTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
