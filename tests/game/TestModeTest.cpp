// A game scene that carries its own level runs in test mode: that level is played, nothing
// is reported, and the scene makes its own user data service. A level on an inactive object
// does not count: the saved level's resource is instantiated as usual.
#include <nlohmann/json.hpp>

#include "app/startup/GameManager.h"
#include "app/startup/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/game/GameRunFixture.h"

namespace game_test {
namespace {

/// A copy of the assets whose scene `sceneName` is the game scene plus the level resource
/// "Levels/2" placed in it, active or not.
fs::path AssetsWithPlacedLevel(const fs::path& root, const std::string& sceneName, bool active) {
    const fs::path assets = root / "assets";
    fs::copy(DROPLETS_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    nlohmann::json scene = nlohmann::json::parse(ReadBytes(assets / "scenes/Game.json"));
    nlohmann::json placed = {{"id", 5000}, {"template", "Levels/2"}, {"name", "Placed level"}};
    if (!active) {
        // Under a switched-off parent the level exists but is not active in the hierarchy.
        scene["objects"].push_back({{"id", 5001}, {"name", "Shelf"}, {"active", false}});
        placed["parent"] = 5001;
    }
    scene["objects"].push_back(placed);
    if (active) {
        // Test mode also needs the scene's own transition overlay.
        scene["objects"].push_back(
            {{"id", 5002}, {"template", "Templates/TransitionOverlay"}, {"name", "Overlay"}});
        scene["objects"][0]["components"][0]["SceneTransition"] = 5002;
    }
    std::ofstream(assets / "scenes" / (sceneName + ".json")) << scene.dump(1);
    return assets;
}

int CountLevels(droplets::App& app) {
    return static_cast<int>(app.engine().FindAllActive<Level>(true).size());
}

TEST_F(GameRun, APlacedLevelRunsInTestModeWithoutReportsAndWithItsOwnRecord) {
    droplets::Options o;
    o.assetsDir = AssetsWithPlacedLevel(dir, "TestModeGame", true);
    o.scene = "TestModeGame";
    o.frames = 30;
    bool testMode = false;
    int levels = 0;
    inspect = [&](droplets::App& app) {
        if (auto* gm = app.engine().FindActive<GameManager>()) testMode = gm->isTestMode;
        levels = CountLevels(app);
    };
    Run(o);
    EXPECT_TRUE(testMode);
    EXPECT_EQ(levels, 1) << "no level resource is instantiated in test mode";
    EXPECT_TRUE(Analytics().empty());
    // The scene's own user data service created (and so saved) a record.
    EXPECT_TRUE(fs::exists(dir / "PlayerProgress_{0}.dat"));
}

TEST_F(GameRun, ALevelOnAnInactiveObjectLeavesTheSceneInNormalMode) {
    droplets::Options o;
    o.assetsDir = AssetsWithPlacedLevel(dir, "Game", false);  // replaces the game scene
    o.frames = 120;  // the opening second, then the game scene
    bool testMode = true;
    int levels = 0;
    inspect = [&](droplets::App& app) {
        if (auto* gm = app.engine().FindActive<GameManager>()) testMode = gm->isTestMode;
        levels = CountLevels(app);
    };
    Run(o);
    EXPECT_FALSE(testMode);
    EXPECT_EQ(levels, 2) << "the placed (inactive) level and the resource's";
    const auto events = Analytics();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[0].find("Level: 1 started"), std::string::npos);
    EXPECT_NE(events[1].find("Lvl 1 is started"), std::string::npos);
}

}  // namespace
}  // namespace game_test
