// One match in the game scene: start, win (progress saved, win panel a second later), loss
// (lose panel a second later, paused), and the ways out: retries reload directly, next
// plays the transition.
#include <cmath>

#include "platform/core/Time.h"
#include "tests/flow/FlowFixture.h"

namespace {

using engine::analytics::ProgressionStatus;
using flow_test::FlowTest;
using flow_test::kFrame;

// Every test begins with the game scene loaded and past its first frame, then drives the
// GameManager directly or by tapping buttons. Time moves on only through ticks, so what is checked
// right after a call is that call's immediate effect, and what needs a wait is checked after
// TickUntil.
class MatchFlowTest : public FlowTest {
  protected:
    void SetUp() override { StartGame(); }

    // Changes the record in memory and writes it out as well, so that the manager and a later
    // SavedRecord() both start from the same level.
    void SetSavedLevel(int level) {
        UserData().UserData.Progress->Level = level;
        UserData().Save();
    }
    // Zero means that no game scene is active, as can happen in the middle of a reload. Waits for
    // a reload therefore ask for an id that is neither zero nor the old one.
    int GameId() const { return Game() ? Game()->Id() : 0; }
    /// Ticks until the named panel shows; the game time it took.
    double SecondsUntilShown(const std::string& panel) {
        // TickUntil gives up after 600 frames, so a panel that never shows returns about 10 s at
        // normal speed instead of hanging; the callers' upper bounds catch that.
        const double t0 = engine.time().time;
        TickUntil([&] { return Shown(panel); });
        return engine.time().time - t0;
    }
};

TEST_F(MatchFlowTest, GameSceneOpensOnTheStartPanelWithAPulsingHint) {
    EXPECT_TRUE(Shown("StartPanel"));
    for (const char* hidden : {"InGamePanel", "SettingsPanel", "WinPanel", "LosePanel"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Ui()->SceneTransition, Overlay()) << "the opening scene's overlay is injected";
    EXPECT_EQ(SceneTransition::Singleton, Overlay());
    EXPECT_FALSE(Game()->isStarted);
    EXPECT_FALSE(Game()->GameEnd);

    // A punch of 0.2 on a 2.5 s cycle, starting over without end.
    engine::Transform& hint = Find("TutText")->transform();
    // 300 frames of 1/60 s are 5 s, two full cycles of 150 frames. Each cycle keeps its own peak,
    // so a punch that played only once would leave the second one too low.
    float peak = 0, secondPeak = 0;
    for (int frame = 0; frame < 300; ++frame) {
        Tick();
        (frame < 150 ? peak : secondPeak) =
            std::max(frame < 150 ? peak : secondPeak, hint.LocalScale().x);
    }
    // The tolerance is there because frames sample the curve and may step over its exact top.
    EXPECT_NEAR(peak, 1.2f, 0.005f);
    EXPECT_NEAR(secondPeak, 1.2f, 0.005f);
}

TEST_F(MatchFlowTest, StartMatchRaisesTheStartBeforeSettingTheFlagAndSwapsThePanels) {
    std::vector<bool> seen;
    // The handler records the flag as it stands while the event is being raised, which is how the
    // order of the two steps becomes visible.
    const engine::Connection heard =
        Game()->OnGameStart().Subscribe([&] { seen.push_back(Game()->isStarted); });
    Game()->StartMatch();
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_TRUE(Game()->isStarted);
    EXPECT_FALSE(Shown("StartPanel"));
    EXPECT_TRUE(Shown("InGamePanel"));

    Game()->StartMatch();  // no guard of its own: its caller checks isStarted
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(MatchFlowTest, WinReportsAndSavesAtOnceAndShowsTheWinPanelOneSecondLater) {
    SetSavedLevel(7);
    Game()->StartMatch();
    Game()->WinGame();

    EXPECT_TRUE(Game()->GameEnd);
    ASSERT_EQ(analytics->finished.size(), 1u);
    EXPECT_TRUE(analytics->finished[0].completed);
    EXPECT_EQ(analytics->finished[0].score, 1000.0f);
    EXPECT_EQ(analytics->finished[0].level, "7");
    EXPECT_TRUE(analytics->finished[0].properties.is_null());
    ASSERT_EQ(analytics->progressions.size(), 1u);
    EXPECT_EQ(analytics->progressions[0].first, ProgressionStatus::Complete);
    // The report names level 7 although the record already says 8, so the level has to be read
    // before it is raised.
    EXPECT_EQ(analytics->progressions[0].second, "Lvl 7 is completed");
    EXPECT_EQ(UserData().UserData.Progress->Level, 8);
    EXPECT_EQ(SavedRecord().Progress->Level, 8) << "saved before the panel shows";

    const double waited = SecondsUntilShown("WinPanel");
    // One second is 60 frames. The lower bound forgives rounding in the summed frame times, and
    // the upper one allows less than one extra frame.
    EXPECT_GE(waited, 1.0 - 1e-6);
    EXPECT_LT(waited, 1.0 + kFrame);
    EXPECT_FALSE(Shown("InGamePanel"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "a win does not pause";
}

TEST_F(MatchFlowTest, EveryWinSavesAgainAndReportsTheLevelItCompleted) {
    SetSavedLevel(1);
    // No match was started and no frame runs between the wins, yet each one counts: the record
    // goes from 1 to 2 to 3, and the second report names 2.
    Game()->WinGame();
    Game()->WinGame();
    ASSERT_EQ(analytics->progressions.size(), 2u);
    EXPECT_EQ(analytics->progressions[0].second, "Lvl 1 is completed");
    EXPECT_EQ(analytics->progressions[1].second, "Lvl 2 is completed");
    EXPECT_EQ(SavedRecord().Progress->Level, 3);
}

TEST_F(MatchFlowTest, ALossPlaysTheLoseSoundAtOnce) {
    SetSavedLevel(3);
    Game()->StartMatch();
    auto* audio = Game::Audio::AudioManager::Singleton;
    ASSERT_NE(audio, nullptr);
    // Silence before the loss proves that the sound heard afterwards was started by LooseGame,
    // with no tick in between.
    EXPECT_FALSE(audio->IsPlaying(Game::Audio::AudioType::HearthBeat));
    Game()->LooseGame();
    EXPECT_TRUE(audio->IsPlaying(Game::Audio::AudioType::HearthBeat));
}

TEST_F(MatchFlowTest, WinAfterALossStillSavesAndShowsTheWinPanel) {
    SetSavedLevel(4);
    Game()->LooseGame();
    // Called in the same frame as the loss, so both one-second waits run out together. The loss
    // pauses the game when its panel shows, and a win wait begun later would be stopped by that
    // pause. The win does not cancel the lose panel.
    Game()->WinGame();
    EXPECT_EQ(SavedRecord().Progress->Level, 5);
    SecondsUntilShown("WinPanel");
    EXPECT_TRUE(Shown("LosePanel"));
}

TEST_F(MatchFlowTest, LossShowsTheLosePanelOneSecondLaterAndPausesTheGame) {
    SetSavedLevel(3);
    Game()->StartMatch();
    Game()->LooseGame();
    EXPECT_TRUE(Game()->GameEnd);
    // The pause has to come with the panel and not with the loss: the wait runs in game time and
    // would never end at scale 0.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    const double waited = SecondsUntilShown("LosePanel");
    EXPECT_GE(waited, 1.0 - 1e-6);
    EXPECT_LT(waited, 1.0 + kFrame);
    EXPECT_FALSE(Shown("InGamePanel"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(analytics->finished.empty());
    EXPECT_EQ(SavedRecord().Progress->Level, 3) << "a loss saves nothing";
}

TEST_F(MatchFlowTest, PanelRoutinesWaitInGameTime) {
    Game()->WinGame();
    // 120 frames would cover two seconds, twice the wait, but at scale 0 no game time passes. Back
    // at scale 1 the wait runs out as usual.
    engine::Time::SetTimeScale(0.0f);
    Tick(120);
    EXPECT_FALSE(Shown("WinPanel"));
    engine::Time::SetTimeScale(1.0f);
    SecondsUntilShown("WinPanel");
}

struct RetryCase {
    const char* button;
    bool lost;  // the match ends in a loss first (lose panel, time scale 0)
};

class RetryTest : public MatchFlowTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryTest, ReloadsTheGameSceneDirectlyAtNormalSpeed) {
    const RetryCase c = GetParam();
    Game()->StartMatch();
    if (c.lost) {
        Game()->LooseGame();
        SecondsUntilShown("LosePanel");
        ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    }
    const int before = GameId();
    const long loadsBefore = CountLine("Loading Scene => Game");
    // Fetched before the tap and read only before the wait for the reload, because the button
    // belongs to the scene that is being replaced.
    auto* button = Find(c.button)->GetComponent<ButtonBase>();

    Tap(c.button);
    EXPECT_FALSE(button->enabled()) << "a second tap reaches no handler";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    TickUntil([&] { return GameId() != 0 && GameId() != before; });
    Tick();
    EXPECT_TRUE(Shown("StartPanel"));
    EXPECT_FALSE(Shown("LosePanel"));
    EXPECT_EQ(CountLine("Loading Scene => Game"), loadsBefore) << "not the loading service";
    EXPECT_TRUE(OverlayAnimator()->IsInState("Idle")) << "no transition";
}

// Each case is named after its button, so the button names must be unique and valid in a test
// name.
INSTANTIATE_TEST_SUITE_P(Buttons, RetryTest,
                         ::testing::Values(RetryCase{"RetryButton", false},
                                           RetryCase{"RetryLevelEndButton", true}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(MatchFlowTest, NextPlaysTheTransitionAndReloadsWhileItHoldsAtItsLoadPoint) {
    Game()->StartMatch();
    Game()->WinGame();
    SecondsUntilShown("WinPanel");
    const int before = GameId();
    const long loadsBefore = CountLine("Loading Scene => Game");

    Tap("NextButton");
    // Only the retry button is switched off, so it cannot start a direct reload while the
    // transition is on its way.
    EXPECT_FALSE(Find("RetryLevelEndButton")->GetComponent<ButtonBase>()->enabled());
    EXPECT_TRUE(Find("NextButton")->GetComponent<ButtonBase>()->enabled());
    EXPECT_TRUE(OverlayAnimator()->IsInState("Translate"));
    EXPECT_EQ(GameId(), before) << "nothing loads before the load point";

    // The loading service's log line marks the frame in which the load begins, so the animator's
    // time read next is the load point itself.
    TickUntil([&] { return CountLine("Loading Scene => Game") == loadsBefore + 1; });
    const float loadPoint = OverlayAnimator()->StateTime();
    EXPECT_NEAR(loadPoint, 0.4f, 1e-4f);
    EXPECT_EQ(OverlayAnimator()->speed(), 0.0f);
    EXPECT_TRUE(Overlay()->gameObject().GetComponent<engine::ui::Image>()->enabled());
    EXPECT_EQ(Overlay()->gameObject().GetComponent<engine::ui::Image>()->color.w, 1.0f)
        << "the screen is covered while the scene changes";

    // The state time is checked before each tick, so every held frame is covered. The frame limit
    // ends the loop if the load never completes.
    for (int frame = 0; OverlayAnimator()->speed() == 0.0f && frame < 600; ++frame) {
        EXPECT_NEAR(OverlayAnimator()->StateTime(), loadPoint, 1e-4f) << "held during the load";
        Tick();
    }
    EXPECT_EQ(OverlayAnimator()->speed(), 1.0f);
    EXPECT_NE(GameId(), 0);
    EXPECT_NE(GameId(), before) << "the animation plays on over the new scene";
    TickUntil([&] { return OverlayAnimator()->IsInState("Idle"); });
    EXPECT_FALSE(Overlay()->gameObject().GetComponent<engine::ui::Image>()->enabled());
    EXPECT_TRUE(Shown("StartPanel"));
    // The handler left over is the overlay's own; it stays subscribed after the transition has
    // ended.
    EXPECT_EQ(SceneUtils::QuarroSceneManager::OnSceneLoadCompleted().Count(), 1u);
}

struct ReloadCase {
    const char* name;
    // A member pointer lets one test body run both operations on the manager found at run time.
    void (GameManager::*call)();
    float timeScaleAfter;  // starting from a paused game
    bool keepsStartSubscribers;
};

class GameReloadTest : public MatchFlowTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(GameReloadTest, ReloadsTheActiveSceneDirectly) {
    const ReloadCase c = GetParam();
    // Starting paused tells the two apart: Restart sets the scale back to 1, while LoadGame leaves
    // it at 0 even in the new scene.
    engine::Time::SetTimeScale(0.0f);
    GameManager* old = Game();
    const int before = GameId();
    (old->*c.call)();
    // The old manager is read before any tick, while its scene is still in place; after the wait
    // only Game() may be used.
    EXPECT_EQ(old->OnGameStart().HasSubscribers(), c.keepsStartSubscribers);
    EXPECT_EQ(engine::Time::timeScale(), c.timeScaleAfter);
    TickUntil([&] { return GameId() != 0 && GameId() != before; });
    EXPECT_EQ(engine::Time::timeScale(), c.timeScaleAfter);
    EXPECT_FALSE(Game()->isStarted);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, GameReloadTest,
    ::testing::Values(ReloadCase{"LoadGame", &GameManager::LoadGame, 0.0f, false},
                      ReloadCase{"Restart", &GameManager::Restart, 1.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
