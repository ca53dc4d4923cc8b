// The whole game headless from an empty data folder: the opening scene composes the
// services, saves a new player, and enters the game scene one second later.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/startup/QuarroCouroutine.h"
#include "tests/startup/StartupFixture.h"

namespace {

// The log line is compared with this text character by character, so key order and the lack of
// spaces matter as much as the values.
const std::string kNewPlayerText =
    R"({"userName":"Player","progress":{"UpgradeCount":1,"level":1,"XP":0,"Money":0},)"
    R"("config":{"Music":true,"Vibration":true}})";
const std::string kManager = "[Game.Managers.UserDataManager] => ";
const std::string kPrefs = "[Telvo.Utils.PrefsManager] => ";

// A file that cannot be opened gives an empty string, not an error, so callers need a check that
// tells a missing file from an equal one.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AppStartTest : public startup_test::StartupTest {
  protected:
    /// One application run of `frames` frames at 1/60 s; the log lines it wrote.
    std::vector<std::string> Run(long long frames) {
        logged->entries.clear();
        // Two runs in one test stand for two launches in one process. Startup state is reset
        // before the types are registered again, so what carries over is the data folder, not what
        // the last run left in memory.
        droplets::ResetStartupState();
        droplets::RegisterStartupTypes();
        droplets::Options options;
        options.headless = true;
        options.dataDir = dir;
        options.assetsDir = DROPLETS_SOURCE_ASSETS;
        options.fixedDt = 1.0 / 60;
        options.frames = frames;
        options.seed = 1;
        droplets::App app(options);
        app.Start();
        while (app.Step()) {
        }
        EXPECT_EQ(app.frame(), frames);
        // The app is local to this function, so what the tests ask about its scenes and objects is
        // copied out before it is destroyed.
        activeScene = app.engine().GetActiveScene()->name();
        runners = 0;
        // The list can hold empty entries and objects already destroyed, so both are skipped
        // before the component is looked up.
        for (const auto& o : app.engine().objects())
            if (o && !o->IsDestroyed() && o->GetComponent<Timer::QuarroCouroutine>()) ++runners;
        return Lines();
    }
    std::filesystem::path SavePath() const { return dir / "PlayerProgress_{0}.dat"; }

    std::string activeScene;
    int runners = 0;
};

TEST_F(AppStartTest, FirstStartSavesANewPlayerThenEntersTheGame) {
    // 120 frames are two seconds: the one-second wait ends about halfway, and the rest runs in the
    // game scene.
    const std::vector<std::string> lines = Run(120);

    // Depends on the length of a new player's record, so a default value with more digits or a
    // renamed key changes this number.
    EXPECT_EQ(ReadBytes(SavePath()).size(), 143u);
    engine::storage::SettingsStore stored(dir / "settings.json");  // as written to disk
    EXPECT_EQ(stored.GetInt("AppLoading"), 1);
    EXPECT_EQ(stored.GetInt("UserContent"), 1);
    EXPECT_EQ(stored.GetInt("NewUI"), 1);

    const std::vector<std::string> firstStart = {
        kManager + "UserData Manager created!",
        kPrefs + "Delete user prefs",
        kPrefs + "Save user data to local storage",
        kPrefs + "Save User Data => " + kNewPlayerText,
    };
    // The search needs the four lines next to each other and in this order. The scene line is then
    // looked for from that point on, so a load before the save would not count.
    auto at = std::search(lines.begin(), lines.end(), firstStart.begin(), firstStart.end());
    ASSERT_NE(at, lines.end()) << "first-start lines missing or out of order";
    auto load = std::find(at, lines.end(), "Loading Scene => Game");
    EXPECT_NE(load, lines.end()) << "the game scene was not loaded after the first start";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Loading Scene => Game"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kPrefs + "Load user data from storage"), 0);
    EXPECT_EQ(activeScene, "Game");
    // The runner must survive the change of scene without a second one being made.
    EXPECT_EQ(runners, 1);
}

TEST_F(AppStartTest, SecondStartLoadsTheStoredRecordAndWritesNothing) {
    Run(120);
    const std::string saved = ReadBytes(SavePath());
    // Throws when there is no file, so a first run that saved nothing fails here instead of
    // passing below as two equal empty reads.
    const auto savedAt = std::filesystem::last_write_time(SavePath());

    const std::vector<std::string> lines = Run(120);
    const std::vector<std::string> secondStart = {kManager + "UserData Manager created!",
                                                  kPrefs + "Load user data from storage"};
    EXPECT_NE(std::search(lines.begin(), lines.end(), secondStart.begin(), secondStart.end()),
              lines.end());
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("Save user data") != l.npos; }),
        0);
    EXPECT_EQ(ReadBytes(SavePath()), saved);
    // Writing the same bytes again would pass the comparison above but would move this time.
    EXPECT_EQ(std::filesystem::last_write_time(SavePath()), savedAt);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Loading Scene => Game"), 1);
    EXPECT_EQ(activeScene, "Game");
}

}  // namespace
