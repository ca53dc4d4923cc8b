// The end of a level as the player meets it. A win brings the win panel naming the level
// just won and counting up what was delivered, with its stars and the win chime. A player who never
// steers runs out of droplets: the lose panel comes up, the log says why, and its retry plays the
// same level again from the start.
#include <algorithm>

#include "app/audio/AudioManager.h"
#include "app/play/BreakMoment.h"
#include "app/play/DeliveryTally.h"
#include "app/startup/GameManager.h"
#include "app/ui/EndPanelScore.h"
#include "app/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"
#include "tests/game/GameRunFixture.h"
#include "tools/common/LevelDataDir.h"

namespace game_test {
namespace {

/// The text of the panel label called `name`, "" when there is none.
std::string LabelText(droplets::App& app, const std::string& name) {
    for (auto* t : app.engine().FindAllActive<engine::ui::Text>(true))
        if (t->gameObject().name() == name) return t->text;
    return "";
}

TEST_F(GameRun, TheWinPanelNamesTheLevelJustWon) {
    droplets::PrepareLevelDataDir(4, dir);
    droplets::Options o;
    o.autoplay = true;
    o.frames = 60 * 30;
    std::string shown;
    int moments = -1;
    bool shakerSet = false;
    inspect = [&](droplets::App& app) {
        UIManager* ui = app.engine().FindActive<UIManager>();
        if (!ui || !ui->WinUI->activeInHierarchy()) return;
        shown = LabelText(app, "WinLevel");
        if (auto* moment = app.engine().FindActive<BreakMoment>()) {
            moments = moment->Moments();
            shakerSet = moment->Shaker != nullptr;
        }
        app.Quit();
    };
    Run(o);
    EXPECT_EQ(shown, "LEVEL 4");
    EXPECT_EQ(moments, 1) << "the break was made a moment of, once";
    EXPECT_TRUE(shakerSet) << "the game scene's moment shakes the game camera";
    EXPECT_EQ(SavedLevel(), 5) << "the progress was saved before the panel came up";
}

// The score of the end panel on `panel`, or null.
EndPanelScore* ScoreOn(engine::GameObject* panel) {
    for (auto* s : engine::Engine::Current().FindAllActive<EndPanelScore>(true))
        for (auto* t = &s->transform(); t; t = t->Parent())
            if (&t->gameObject() == panel) return s;
    return nullptr;
}

TEST_F(GameRun, TheWinPanelCountsUpTheDeliveryAndLightsItsStars) {
    droplets::PrepareLevelDataDir(1, dir);
    droplets::Options o;
    o.autoplay = true;
    o.frames = 60 * 40;
    long long shownAt = -1;
    int firstShown = -1, last = -1, stars = -1, target = -1;
    bool chimeWithPanel = false;
    std::string text;
    inspect = [&](droplets::App& app) {
        UIManager* ui = app.engine().FindActive<UIManager>();
        if (!ui || !ui->WinUI->activeInHierarchy()) return;
        EndPanelScore* score = ScoreOn(ui->WinUI);
        ASSERT_NE(score, nullptr);
        if (shownAt < 0) {
            shownAt = app.frame();
            firstShown = score->ShownCount();
            // The win chime comes with the panel, not with the tap that leaves it.
            auto* audio = Game::Audio::AudioManager::Singleton;
            chimeWithPanel = audio && audio->IsPlaying(Game::Audio::AudioType::CashRegister);
        }
        if (app.frame() < shownAt + 45)
            return;  // the count-up is over, the bot not yet on
                     // to the next level
        last = score->ShownCount();
        stars = score->LitStars();
        text = LabelText(app, "WinCount");
        target = LastDelivery(app.engine()).target;
        app.Quit();
    };
    Run(o);
    ASSERT_GE(shownAt, 0) << "the win panel never came up";
    EXPECT_TRUE(chimeWithPanel) << "the win chime is heard as the panel comes up";
    EXPECT_LT(firstShown, target) << "the count starts low and climbs";
    EXPECT_GE(last, target) << "the level was won: at least the target was delivered";
    EXPECT_EQ(text, EndPanelScore::CountText(last, target));
    EXPECT_GE(stars, 1);
    EXPECT_LE(stars, 3);
}

TEST_F(GameRun, AStalledLevelShowsTheLosePanelAndItsRetryPlaysItAgain) {
    droplets::PrepareLevelDataDir(2, dir);
    bot = droplets::BotStrategy::Still;
    droplets::Options o;
    o.frames = 60 * 40;
    int matches = 0, lastMatch = -1;
    long long loseShownAt = -1, replayAt = -1;
    float timeScaleInReplay = -1;
    int loseTarget = -1, loseCount = -1;
    std::string loseText;
    inspect = [&](droplets::App& app) {
        GameManager* game = app.engine().FindActive<GameManager>();
        if (!game) return;
        if (game->gameObject().Id() != lastMatch) {
            lastMatch = game->gameObject().Id();
            if (++matches == 2) {
                replayAt = app.frame();
                timeScaleInReplay = app.engine().time().timeScale;
                app.Quit();
            }
        }
        UIManager* ui = app.engine().FindActive<UIManager>();
        // Counted up on unscaled time though the lose panel stops the game.
        if (loseShownAt >= 0 && app.frame() == loseShownAt + 45)
            loseText = LabelText(app, "LoseCount");
        if (loseShownAt < 0 && ui && ui->LooseUI->activeInHierarchy()) {
            loseShownAt = app.frame();
            EXPECT_EQ(LabelText(app, "LoseLevel"), "LEVEL 2");
            const LevelScore stage = CurrentStageCount(app.engine());
            ASSERT_TRUE(stage.found);
            EXPECT_LT(stage.delivered, stage.target);
            loseTarget = stage.target;
            loseCount = stage.delivered;
            EXPECT_FALSE(ui->WinUI->activeInHierarchy());
            EXPECT_EQ(app.engine().time().timeScale, 0.0f);
        }
    };
    Run(o);
    ASSERT_GE(loseShownAt, 0) << "the lose panel never came up";
    EXPECT_GT(replayAt, loseShownAt) << "retry did not load the level again";
    EXPECT_EQ(timeScaleInReplay, 1.0f);
    EXPECT_EQ(loseText, EndPanelScore::CountText(loseCount, loseTarget)) << "how close it came";
    EXPECT_EQ(stats.wins, 0);
    EXPECT_EQ(SavedLevel(), 2) << "a loss keeps the player on the level";
    const std::vector<std::string> log = Lines(dir / "droplets.log");
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) {
                                return l.find("Level lost: out of droplets") != std::string::npos;
                            }),
              1);
}

}  // namespace
}  // namespace game_test
