// Loading through the "Loading" scene with loading steps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/startup/QuarroSceneManager.h"
#include "tests/startup/StartupFixture.h"

namespace {

using SceneUtils::QuarroSceneManager;
using SceneUtils::SceneRequireMethod;
using Steps = std::vector<std::shared_ptr<SceneRequireMethod>>;

// A step that notes the scene it ran in and finishes after `frames` frames.
engine::Routine FinishAfter(SceneRequireMethod* step, int frames, std::vector<std::string>* ranIn) {
    // Step() creates the routine while Opening is active, yet the tests expect "Loading" here. The
    // body must therefore wait until the manager starts the routine and not run when it is
    // created.
    ranIn->push_back(QuarroSceneManager::ActiveScene());
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    step->IsDone = true;
}

class LoadingViewTest : public startup_test::StartupTest {
  protected:
    LoadingViewTest() {
        AddScenes({"Opening", "Game", "Loading"});
        engine.LoadSceneNow("Opening");
        // Attached after Opening is in place, so the recorder holds only the loads a test asks
        // for.
        loads.Attach();
    }
    std::shared_ptr<SceneRequireMethod> Step(int percent, int frames = 2) {
        auto step = std::make_shared<SceneRequireMethod>();
        step->PercentageValue = percent;
        step->Title = "step";
        // The routine takes a plain pointer because the step itself owns the routine through
        // Callback; a shared_ptr would tie the two in a cycle that is never freed. The list passed
        // to the manager has to keep the step alive while it runs.
        step->Callback = FinishAfter(step.get(), frames, &stepScenes);
        return step;
    }
    void LoadUntilComplete(QuarroSceneManager::RequireMethods steps) {
        QuarroSceneManager::LoadSceneWithLoadingView(QuarroScene::Game, std::move(steps));
        TickUntil([&] { return !loads.completed.empty(); });
        Tick(10);  // nothing more comes
    }
    // The reports made after the load phase: everything from the first value of 45 up.
    std::vector<float> AfterLoadPhase() const {
        std::vector<float> out;
        bool in = false;
        // Once a value of 45 is seen everything after it is kept, even a lower one, so a report
        // that went backwards would show. The load phase reports progress x 50 only below 0.9, and
        // 0.9 x 50 is 45, so its own values stay under the mark.
        for (float p : loads.progress) {
            in = in || p >= 45.0f;
            if (in) out.push_back(p);
        }
        return out;
    }
    std::vector<std::string> stepScenes;
};

TEST_F(LoadingViewTest, StepsOf30And20Report50_80_80_100) {
    LoadUntilComplete(Steps{Step(30), Step(20)});
    // Loading fills the first 50 and the steps fill the rest, with a report before and after each
    // step: 50 and 50 + 30 = 80 around the first, 80 and 80 + 20 = 100 around the second.
    EXPECT_EQ(AfterLoadPhase(), (std::vector<float>{50, 80, 80, 100}));
    // The step reports make up the last four values, so a fifth must come from the load phase.
    ASSERT_GT(loads.progress.size(), 4u);  // the load phase reported too
    EXPECT_EQ(stepScenes, (std::vector<std::string>{"Loading", "Loading"}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Loading Scene => Game", "Loading Scene Loaded"}));
}

TEST_F(LoadingViewTest, TargetWaitsForEveryStepAndReplacesLoading) {
    auto held = std::make_shared<SceneRequireMethod>();
    held->PercentageValue = 50;  // no work of its own: the test finishes it
    QuarroSceneManager::LoadSceneWithLoadingView(QuarroScene::Game, Steps{held});
    // Two seconds at 60 frames a second, far longer than the load needs, so what holds the target
    // back is the unfinished step.
    Tick(120);
    EXPECT_EQ(QuarroSceneManager::ActiveScene(), "Loading");
    EXPECT_TRUE(loads.completed.empty());
    EXPECT_EQ(loads.progress.back(), 50.0f);

    held->IsDone = true;
    TickUntil([&] { return !loads.completed.empty(); });
    EXPECT_EQ(loads.progress.back(), 100.0f);
    EXPECT_EQ(QuarroSceneManager::ActiveScene(), "Game");
}

TEST_F(LoadingViewTest, NoListReportsProgressTimes100AndActivatesAtTheReadPoint) {
    // No list and an empty list are different requests: this one scales progress by 100, while
    // Steps{} in the next test scales it by 50.
    LoadUntilComplete(std::nullopt);
    ASSERT_FALSE(loads.progress.empty());
    for (float p : loads.progress) EXPECT_LT(p, 90.0f);  // progress x 100 while below 0.9
    // No closing 100 is sent without steps. The completed record, not a progress value, is what
    // marks the end of such a load.
    EXPECT_TRUE(AfterLoadPhase().empty());
    EXPECT_EQ(QuarroSceneManager::ActiveScene(), "Game");
}

TEST_F(LoadingViewTest, EmptyListReportsProgressTimes50AndActivatesWithoutFurtherReports) {
    LoadUntilComplete(Steps{});
    ASSERT_FALSE(loads.progress.empty());
    EXPECT_TRUE(AfterLoadPhase().empty());  // no 50 before the (absent) first step
    EXPECT_EQ(QuarroSceneManager::ActiveScene(), "Game");
}

TEST_F(LoadingViewTest, EachLoadCompletesOnceWithTheTargetAlreadyActive) {
    LoadUntilComplete(Steps{Step(50)});
    ASSERT_EQ(loads.completed.size(), 1u);
    EXPECT_EQ(loads.completed[0].scene, QuarroScene::Game);
    EXPECT_EQ(loads.completed[0].activeScene, "Game");
    EXPECT_EQ(loads.started, std::vector<QuarroScene>{QuarroScene::Game});
    // The list grows by one for each load asked for, with the newest last. Neither the Loading
    // scene in between nor the Opening scene set up by the fixture is counted.
    EXPECT_EQ(QuarroSceneManager::SceneList().size(), 1u);

    // Without this the wait below would be satisfied at once by the first load's record.
    loads.completed.clear();
    QuarroSceneManager::LoadSceneWithLoadingView(QuarroScene::Opening, std::nullopt);
    TickUntil([&] { return !loads.completed.empty(); });
    Tick(10);
    ASSERT_EQ(loads.completed.size(), 1u);
    EXPECT_EQ(loads.completed[0].scene, QuarroScene::Opening);
    EXPECT_EQ(loads.completed[0].activeScene, "Opening");
    EXPECT_EQ(QuarroSceneManager::SceneList().size(), 2u);
    EXPECT_EQ(QuarroSceneManager::SceneList().back(), QuarroScene::Opening);
}

TEST_F(LoadingViewTest, NoneLogsAndLoadsNothing) {
    // A step is passed on purpose, so the empty stepScenes below shows that the request stops
    // before any step is run.
    QuarroSceneManager::LoadSceneWithLoadingView(QuarroScene::None, Steps{Step(50)});
    Tick(30);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Loading Scene => None"});
    EXPECT_EQ(QuarroSceneManager::ActiveScene(), "Opening");
    EXPECT_TRUE(loads.started.empty() && loads.progress.empty() && loads.completed.empty());
    EXPECT_TRUE(stepScenes.empty());
}

}  // namespace
