// The direct way of the scene loading service and its persistent runner.
#include <gtest/gtest.h>

#include <set>

#include "app/startup/QuarroCouroutine.h"
#include "app/startup/QuarroSceneManager.h"
#include "platform/core/Random.h"
#include "tests/startup/StartupFixture.h"

namespace {

using SceneUtils::QuarroSceneManager;
using Timer::QuarroCouroutine;

// Starts with "Opening" active and the recorder attached. The first scene is loaded through the
// engine and not through the service, so the service's scene list is still empty when a test
// begins.
class SceneLoadingTest : public startup_test::StartupTest {
  protected:
    SceneLoadingTest() {
        AddScenes({"Opening", "Game"});
        engine.LoadSceneNow("Opening");
        loads.Attach();
    }
    /// One whole direct load; the frames until it completed.
    int Load(QuarroScene scene) {
        // Comparing with the earlier count lets a test call this repeatedly without clearing the
        // recorder. A load that does not complete ends the wait at the 600-frame limit, and the
        // caller's own checks have to notice it.
        const std::size_t before = loads.completed.size();
        QuarroSceneManager::LoadScene(scene);
        return TickUntil([&] { return loads.completed.size() > before; });
    }
};

TEST_F(SceneLoadingTest, NoneLogsAndLoadsNothing) {
    QuarroSceneManager::LoadScene(QuarroScene::None);
    // Gives a load that was started by mistake ten frames in which to show itself.
    Tick(10);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Loading Scene => None"});
    EXPECT_EQ(QuarroSceneManager::ActiveScene(), "Opening");
    EXPECT_TRUE(loads.started.empty());
    EXPECT_TRUE(loads.progress.empty());
    EXPECT_TRUE(loads.completed.empty());
    EXPECT_TRUE(QuarroSceneManager::SceneList().empty());
    EXPECT_EQ(CountObjectsNamed("QuarroCoroutine"), 0u);  // not even the runner is made
}

// Separates what LoadScene does within the call, the log line and the start notice, from what
// needs later frames, the scene change and the completion.
TEST_F(SceneLoadingTest, LoadLogsAnnouncesAndCompletesOnceAfterTheSceneIsActive) {
    QuarroSceneManager::LoadScene(QuarroScene::Game);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Loading Scene => Game"});
    EXPECT_EQ(loads.started, std::vector<QuarroScene>{QuarroScene::Game});  // at once
    EXPECT_EQ(QuarroSceneManager::ActiveScene(), "Opening");                // later frames

    TickUntil([&] { return !loads.completed.empty(); });
    // Extra frames after the first completion would reveal a second one.
    Tick(10);
    ASSERT_EQ(loads.completed.size(), 1u);
    EXPECT_EQ(loads.completed[0].scene, QuarroScene::Game);
    // The recorder read this name inside the completion callback, so it proves that the new scene
    // was already active when completion was raised.
    EXPECT_EQ(loads.completed[0].activeScene, "Game");
    ASSERT_EQ(QuarroSceneManager::SceneList().size(), 1u);
    EXPECT_EQ(QuarroSceneManager::SceneList().front(), QuarroScene::Game);
}

TEST_F(SceneLoadingTest, ProgressStaysBelow45ThenReportsOneValueFrom90To99) {
    QuarroSceneManager::LoadScene(QuarroScene::Game);
    TickUntil([&] { return !loads.completed.empty(); });
    // At least two reports are needed, or the loop below would check nothing before the last one.
    ASSERT_GE(loads.progress.size(), 2u);
    const float ready = loads.progress.back();
    for (std::size_t i = 0; i + 1 < loads.progress.size(); ++i)
        EXPECT_LT(loads.progress[i], 45.0f) << "report " << i;
    EXPECT_GE(ready, 90.0f);
    EXPECT_LE(ready, 99.0f);
    // The cast to int drops any fraction, so 93 compares equal to itself while 93.5 would be
    // compared with 93 and fail.
    EXPECT_EQ(ready, static_cast<float>(static_cast<int>(ready)));  // a whole number
}

TEST_F(SceneLoadingTest, ReadyReportCoversEveryWholeNumberFrom90To99AndNever100) {
    // A fixed seed makes the 300 draws repeatable. If the ten values are equally likely, the
    // chance of missing a given one is 0.9 to the power 300, about 2e-14.
    engine::Random::InitState(7);
    std::set<float> readyValues;
    for (int i = 0; i < 300; ++i) {
        // Cleared before the load, so that back() below is this load's ready report.
        loads.progress.clear();
        // Even turns load "Game" and odd turns "Opening", so each load leaves the scene that the
        // one before it made active.
        Load(i % 2 ? QuarroScene::Opening : QuarroScene::Game);
        readyValues.insert(loads.progress.back());
    }
    std::set<float> expected;
    for (int v = 90; v <= 99; ++v) expected.insert(static_cast<float>(v));
    EXPECT_EQ(readyValues, expected);
}

TEST_F(SceneLoadingTest, FirstLoadMakesTheRunnerAndLaterLoadsReuseIt) {
    EXPECT_EQ(CountObjectsNamed("QuarroCoroutine"), 0u);
    Load(QuarroScene::Game);
    ASSERT_EQ(CountObjectsNamed("QuarroCoroutine"), 1u);
    QuarroCouroutine* runner = QuarroSceneManager::DruskCoroutine();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->gameObject().name(), "QuarroCoroutine");
    EXPECT_EQ(runner->gameObject().scene(), engine.persistentScene());
    const int id = runner->Id();

    Load(QuarroScene::Opening);
    Load(QuarroScene::Game);
    // Loads the scene that is already active. It still counts as a load, so the list below has
    // four entries, repeats included.
    Load(QuarroScene::Game);
    EXPECT_EQ(CountObjectsNamed("QuarroCoroutine"), 1u);
    EXPECT_EQ(QuarroCouroutine::Instance()->Id(), id);
    EXPECT_EQ(QuarroSceneManager::SceneList().size(), 4u);
    EXPECT_EQ(loads.completed.size(), 4u);
}

TEST_F(SceneLoadingTest, TwoLoadsStartedTogetherBothComplete) {
    QuarroSceneManager::LoadScene(QuarroScene::Game);
    // Requested before any frame has run, so the first load is still pending. Both must finish, in
    // the order of the calls, and the later one decides the active scene.
    QuarroSceneManager::LoadScene(QuarroScene::Opening);
    TickUntil([&] { return loads.completed.size() == 2; });
    Tick(5);
    ASSERT_EQ(loads.completed.size(), 2u);
    EXPECT_EQ(loads.completed[0].scene, QuarroScene::Game);
    EXPECT_EQ(loads.completed[1].scene, QuarroScene::Opening);
    EXPECT_EQ(QuarroSceneManager::ActiveScene(), "Opening");
    EXPECT_EQ(CountObjectsNamed("QuarroCoroutine"), 1u);
}

using UnknownSceneTest = startup_test::StartupTest;

// Uses the bare fixture, which registers no scenes, so the recorder has to be attached by hand.
TEST_F(UnknownSceneTest, AFailedLoadIsNotAnnouncedAsCompleted) {
    loads.Attach();
    QuarroSceneManager::LoadScene(QuarroScene::Game);  // no scene "Game" in this engine
    Tick(30);
    EXPECT_EQ(loads.started.size(), 1u);
    EXPECT_TRUE(loads.completed.empty());
    EXPECT_TRUE(QuarroSceneManager::SceneList().empty());
    for (float p : loads.progress) EXPECT_LT(p, 45.0f);
    // The service's own "Loading Scene" line and one error line; a further message would fail the
    // test.
    ASSERT_EQ(logged->entries.size(), 2u);
    EXPECT_EQ(logged->entries[1].level, engine::log::Level::Error);  // the engine's own line
}

}  // namespace
