// The whole game loop played by the bot: six levels in turn through the next button and the
// transition, the level number cycling back to the first resource after the sixth.
#include <algorithm>

#include "app/startup/GameInstaller.h"
#include "app/startup/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/game/GameRunFixture.h"

namespace game_test {
namespace {

bool Has(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST(LevelChoice, SavedLevelCyclesThroughTheSixResources) {
    const struct {
        int saved, resource;
    } cases[] = {{1, 1},
                 {2, 2},
                 {6, 6},
                 {7, 1},
                 {12, 6},
                 {13, 1},
                 {600, 6},
                 // A hand-edited record below 1 still names one of the six resources.
                 {0, 6},
                 {-1, 5},
                 {-6, 6},
                 {-7, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameInstaller::LevelResourceNumber(c.saved), c.resource) << c.saved;
        EXPECT_EQ(GameInstaller::LevelResourcePath(c.saved),
                  "Levels/" + std::to_string(c.resource));
    }
}

TEST_F(GameRun, TheBotWinsSixLevelsInTurnThenTheSeventhPlaysTheFirstResource) {
    droplets::Options o;
    o.autoplay = true;
    o.quitAfterWins = 6;
    o.frames = 60 * 60 * 4;  // a generous cap; six levels take well under a minute of game time
    std::vector<std::string> levelsPlayed;
    inspect = [&](droplets::App& app) {
        if (Level* level = app.engine().FindActive<Level>()) {
            const std::string name = level->gameObject().name();
            if (levelsPlayed.empty() || levelsPlayed.back() != name) levelsPlayed.push_back(name);
        }
    };
    Run(o);
    EXPECT_EQ(stats.wins, 6);
    EXPECT_EQ(SavedLevel(), 7);
    const std::vector<std::string> events = Analytics();
    for (int n = 1; n <= 6; ++n) {
        const std::string L = std::to_string(n);
        EXPECT_TRUE(Has(events, "\"text\":\"Level: " + L + " started\"")) << n;
        EXPECT_TRUE(Has(events, "\"progression\":\"Lvl " + L + " is started\"")) << n;
        EXPECT_TRUE(Has(events, "\"progression\":\"Lvl " + L + " is completed\"")) << n;
        EXPECT_TRUE(Has(events, "\"level\":\"" + L + "\"")) << n;
    }
    ASSERT_EQ(levelsPlayed.size(), 6u);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(levelsPlayed[n - 1].rfind("Level " + std::to_string(n), 0), 0u);

    levelsPlayed.clear();
    o.quitAfterWins = 1;
    Run(o);
    EXPECT_EQ(SavedLevel(), 8);
    const std::vector<std::string> later = Analytics();
    EXPECT_TRUE(Has(later, "\"text\":\"Level: 7 started\""));
    EXPECT_TRUE(Has(later, "\"progression\":\"Lvl 7 is started\""));
    EXPECT_TRUE(Has(later, "\"progression\":\"Lvl 7 is completed\""));
    ASSERT_FALSE(levelsPlayed.empty());
    EXPECT_EQ(levelsPlayed.front().rfind("Level 1", 0), 0u) << "level 7 plays resource 1";
}

}  // namespace
}  // namespace game_test
