// The transition overlay of assets/resources/Templates/TransitionOverlay.json driven
// directly: speed kept across the hold, one completion handler of its own, the last target
// wins, and a load point without a target.
#include "platform/core/Shorthands.h"
#include "tests/flow/FlowFixture.h"

namespace {

using flow_test::FlowTest;
using SceneUtils::QuarroSceneManager;

// Drives the overlay without any button. The game scene is already loaded once when a test begins,
// so counts of load lines start at one and not at zero.
class SceneTransitionTest : public FlowTest {
  protected:
    void SetUp() override { StartGame(); }

    /// Plays a transition to `scene` until the animation is back in its idle state.
    void PlayTransition(QuarroScene scene) {
        Overlay()->TranslateScene(scene);
        // The animator enters its state on a tick, not inside the call. Without this tick the wait
        // below would end at once in the Idle state it started from.
        Tick();
        ASSERT_TRUE(OverlayAnimator()->IsInState("Translate"));
        TickUntil([&] { return OverlayAnimator()->IsInState("Idle"); });
    }
    // Matches part of a line, unlike CountLine, so that loads can be counted whatever their
    // target.
    long CountContaining(const std::string& part) const {
        long n = 0;
        for (const auto& l : logged->Lines()) n += l.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(SceneTransitionTest, PlaysOnAtTheSpeedItHadAtTheLoadPoint) {
    // A speed other than 1 is needed here: an overlay that always resumed at 1 would pass
    // otherwise.
    OverlayAnimator()->SetSpeed(1.5f);
    Overlay()->TranslateScene(QuarroScene::Game);
    TickUntil([&] { return OverlayAnimator()->speed() == 0.0f; });
    TickUntil([&] { return OverlayAnimator()->speed() != 0.0f; });
    EXPECT_EQ(OverlayAnimator()->speed(), 1.5f);
}

TEST_F(SceneTransitionTest, EachTransitionLeavesExactlyItsOwnCompletionHandler) {
    int elsewhere = 0;
    const engine::Connection heard =
        QuarroSceneManager::OnSceneLoadCompleted().Subscribe([&](QuarroScene) { ++elsewhere; });
    for (int i = 0; i < 3; ++i) PlayTransition(QuarroScene::Game);
    // Two handlers are this test's own and the overlay's latest; piling up would give four after
    // three transitions.
    EXPECT_EQ(QuarroSceneManager::OnSceneLoadCompleted().Count(), 2u)
        << "the latest transition's restore replaced the earlier ones";
    EXPECT_EQ(elsewhere, 3) << "other subscribers are left alone";
    EXPECT_EQ(CountContaining("Loading Scene => Game"), 1 + 3);

    engine::DestroyImmediate(&Overlay()->gameObject());
    // Destroying the object does not unsubscribe at once; the handler goes with the next tick.
    EXPECT_EQ(QuarroSceneManager::OnSceneLoadCompleted().Count(), 2u);
    engine.Tick();
    EXPECT_EQ(QuarroSceneManager::OnSceneLoadCompleted().Count(), 1u) << "gone with the overlay";
}

TEST_F(SceneTransitionTest, TheLastTargetBeforeTheLoadPointWins) {
    Overlay()->TranslateScene(QuarroScene::Opening);
    // Both calls come before any tick, so the second target replaces the first and a single load
    // follows: one from the opening plus this one makes two.
    Overlay()->TranslateScene(QuarroScene::Game);
    TickUntil([&] { return OverlayAnimator()->IsInState("Translate"); });
    TickUntil([&] { return OverlayAnimator()->IsInState("Idle"); });
    EXPECT_EQ(CountContaining("Loading Scene => Opening"), 0);
    EXPECT_EQ(CountContaining("Loading Scene => Game"), 2);
}

TEST_F(SceneTransitionTest, ALoadPointWithoutATargetPlaysOnAndLoadsNothing) {
    // Setting the trigger directly bypasses TranslateScene, so the animation reaches its load
    // point with no target stored.
    OverlayAnimator()->SetTrigger("Translate");  // the animation started by other means
    const int game = Game()->Id();
    TickUntil([&] { return CountContaining("Load point reached without a target scene") == 1; });
    EXPECT_EQ(OverlayAnimator()->speed(), 1.0f) << "not frozen for good";
    TickUntil([&] { return OverlayAnimator()->IsInState("Idle"); });
    EXPECT_EQ(CountContaining("Loading Scene =>"), 1) << "only the opening's load";
    EXPECT_EQ(Game()->Id(), game);
}

TEST_F(SceneTransitionTest, TheOverlayOutlivesEveryGameSceneLoad) {
    SceneTransition* overlay = Overlay();
    PlayTransition(QuarroScene::Game);
    EXPECT_EQ(Overlay(), overlay);
    // Living in the persistent scene is what keeps the overlay through reloads, and the new
    // scene's UIManager is given the same object again.
    EXPECT_EQ(overlay->gameObject().scene(), engine.persistentScene());
    EXPECT_EQ(Ui()->SceneTransition, overlay);
}

}  // namespace
