// The ways into the game other than the usual start: the loading scene started on its own,
// and the sandbox's button that loads through the loading view. Both end in a game scene
// that plays, with the loading view's bar moving on the way.
#include <algorithm>

#include "app/startup/GameManager.h"
#include "app/startup/Level.h"
#include "app/startup/LoadingView.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "tests/game/GameRunFixture.h"

namespace game_test {
namespace {

struct Seen {
    float mostFill = 0;     // the loading view's bar at its fullest
    bool playable = false;  // a game scene with its level and match owner came up
};

/// Watches a run for the loading view's bar and the game scene; ends the run once it plays.
std::function<void(droplets::App&)> Watch(Seen& seen) {
    return [&seen](droplets::App& app) {
        if (auto* view = app.engine().FindActive<LoadingView>())
            if (view->Fill) seen.mostFill = std::max(seen.mostFill, view->Fill->fillAmount);
        engine::Scene* scene = app.engine().GetActiveScene();
        if (scene && scene->name() == "Game" && app.engine().FindActive<GameManager>() &&
            app.engine().FindActive<Level>()) {
            seen.playable = true;
            app.Quit();
        }
    };
}

TEST_F(GameRun, TheLoadingSceneOnItsOwnShowsProgressAndStartsTheGame) {
    droplets::Options o;
    o.scene = "Loading";
    o.frames = 60 * 10;
    Seen seen;
    inspect = Watch(seen);
    Run(o);
    EXPECT_GT(seen.mostFill, 0.4f) << "the bar stood still";
    EXPECT_TRUE(seen.playable);
}

TEST_F(GameRun, TheSandboxButtonLoadsAPlayableGameThroughTheLoadingView) {
    droplets::Options o;
    o.scene = "Sandbox";
    o.frames = 60 * 10;
    Seen seen;
    auto watch = Watch(seen);
    inspect = [&](droplets::App& app) {
        if (app.frame() == 10) {
            // A tap on the button, as a finger gives it.
            engine::ui::UIRect* button = nullptr;
            for (auto* r : app.engine().FindAllActive<engine::ui::UIRect>())
                if (r->gameObject().name() == "LoadButton") button = r;
            ASSERT_NE(button, nullptr);
            engine::input::InputSystem::Of(app.engine())
                .PointerDown(0, button->ScreenRect().center());
        }
        if (app.frame() == 11)
            engine::input::InputSystem::Of(app.engine())
                .PointerUp(0, engine::input::PointerPosition());
        watch(app);
    };
    Run(o);
    EXPECT_GT(seen.mostFill, 0.9f) << "the steps did not fill the bar";
    EXPECT_TRUE(seen.playable);
}

}  // namespace
}  // namespace game_test
