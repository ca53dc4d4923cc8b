// The "Loading" scene's view and the button that loads through it with timed steps.
#include "app/startup/LoadingView.h"

#include "app/startup/LoadingViewButton.h"
#include "app/startup/QuarroSceneManager.h"
#include "app/startup/StartupTypes.h"
#include "platform/core/Shorthands.h"
#include "platform/ui/Ui.h"
#include "tests/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

using SceneUtils::QuarroSceneManager;

// Runs a load from a "Sandbox" scene through "Loading" to "Game" and checks the reports, the view
// and the completion. A click on the button starts the load, and ticking the engine carries it
// through the timed steps. The fixture records progress and completed scenes through its own
// subscriptions, which the tests compare with what the view shows. The startup state is reset
// before and after each test because it is reached through static calls and would otherwise carry
// over.
class LoadingViewTest : public SandboxTest {
  protected:
    LoadingViewTest() {
        droplets::ResetStartupState();
        engine::ui::Install(engine);
        engine.RegisterScene("Game", [](engine::Scene&) {});
        engine.RegisterScene("Loading", [](engine::Scene&) {
            engine::GameObject* canvas = engine::CreateGameObject("Canvas");
            canvas->AddComponent<engine::ui::Canvas>();
            auto* view = canvas->AddComponent<LoadingView>();
            // The view's parts are assigned by hand right after it is added, since the scene is
            // built in code.
            view->Fill = Element<engine::ui::Image>(canvas, "Fill");
            view->Percent = Element<engine::ui::Text>(canvas, "Percent");
            view->Caption = Element<engine::ui::Text>(canvas, "Caption");
        });
        engine.RegisterScene("Sandbox", [this](engine::Scene&) {
            button = engine::CreateGameObject("Load")->AddComponent<LoadingViewButton>();
            // Each step has a title, its share of the progress and a duration. The shares add up
            // to 50, the second half of the bar.
            button->Steps = {{"Filling", 30, 0.2f}, {"Polishing", 20, 0.1f}};
        });
        engine.LoadSceneNow("Sandbox");
        progressHeard = QuarroSceneManager::OnProgressChangedCallback().Subscribe(
            [this](float p) { progress.push_back(p); });
        completionHeard = QuarroSceneManager::OnSceneLoadCompleted().Subscribe(
            [this](QuarroScene s) { completed.push_back(s); });
    }
    ~LoadingViewTest() override { droplets::ResetStartupState(); }

    template <class T>
    static T* Element(engine::GameObject* canvas, const char* name) {
        engine::GameObject* o = engine::CreateGameObject(name);
        o->transform().SetParent(&canvas->transform(), false);
        o->AddComponent<engine::ui::UIRect>();
        return o->AddComponent<T>();
    }
    static LoadingView* View() { return engine::FindActive<LoadingView>(); }
    // Drops reports below `from`, so a test can pin the timed steps without fixing the values
    // reported earlier.
    std::vector<float> Reported(float from) const {
        std::vector<float> out;
        for (float p : progress)
            if (p >= from) out.push_back(p);
        return out;
    }

    LoadingViewButton* button = nullptr;
    std::vector<float> progress;
    std::vector<QuarroScene> completed;
    engine::Connection progressHeard, completionHeard;
};

TEST_F(LoadingViewTest, BarFollowsTheReportsAndCaptionShowsEachStepsTitle) {
    button->OnPointerClick({});
    std::vector<std::string> captions;
    // Stops at the first completion; the limit of 300 ticks keeps a load that never finishes from
    // hanging the test.
    for (int i = 0; i < 300 && completed.empty(); ++i) {
        Tick();
        LoadingView* v = View();
        // The view exists only while its scene is loaded, so there may be none before or after it.
        if (!v) continue;
        if (!progress.empty()) {
            EXPECT_FLOAT_EQ(v->Fill->fillAmount, progress.back() / 100);
        }
        // Stores a caption only when it differs from the last one, which reduces many frames to
        // the order of titles.
        if (captions.empty() || captions.back() != v->Caption->text)
            captions.push_back(v->Caption->text);
    }
    ASSERT_EQ(completed, std::vector<QuarroScene>{QuarroScene::Game});
    // Loading the scene ends at 50, Filling adds 30 and Polishing 20. The value 80 is expected
    // twice in a row.
    EXPECT_EQ(Reported(45), (std::vector<float>{50, 80, 80, 100}));
    EXPECT_EQ(captions, (std::vector<std::string>{"", "Filling", "Polishing"}));
    EXPECT_EQ(QuarroSceneManager::ActiveScene(), "Game");
}

TEST_F(LoadingViewTest, LoadStartsOnceAndCompletesOnce) {
    button->OnPointerClick({});
    // The second click comes before any tick, while the first load is still pending, and must not
    // start another.
    button->OnPointerClick({});
    Tick(300);
    EXPECT_EQ(completed, std::vector<QuarroScene>{QuarroScene::Game});
    EXPECT_EQ(CountLine("Loading Scene => Game"), 1);
    // The view left the notification with its scene.
    EXPECT_EQ(QuarroSceneManager::OnProgressChangedCallback().Count(), 1u);
}

TEST_F(LoadingViewTest, ViewRoundsAndClampsWhatItShows) {
    engine.LoadSceneNow("Loading");
    LoadingView* view = View();
    struct Case {
        float reported, fill;
        const char* label;
    };
    // The bar keeps the fraction, 44.6 giving 0.446, while the label rounds to 45. Values outside
    // 0 to 100 are held at the nearest end in both.
    for (Case c : {Case{0, 0, "0 %"}, Case{44.6f, 0.446f, "45 %"}, Case{130, 1, "100 %"},
                   Case{-5, 0, "0 %"}}) {
        view->ShowProgress(c.reported);
        EXPECT_FLOAT_EQ(view->Fill->fillAmount, c.fill);
        EXPECT_EQ(view->Percent->text, c.label);
    }
}

}  // namespace
}  // namespace sandbox_test
