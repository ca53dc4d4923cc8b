// Taps on the start panel and the settings panel, through the input layer as a finger
// gives them: the in-game buttons hidden under the start panel take no part in the first
// tap, and the tap that closes the settings never reaches the game under them.
#include "app/startup/GameManager.h"
#include "app/ui/ButtonBase.h"
#include "app/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "tests/game/GameRunFixture.h"
#include "tools/common/LevelDataDir.h"

namespace game_test {
namespace {

/// A finger held `frames` frames on a button, `at` frames after the game scene came up.
struct Tap {
    long long at = 0;
    int frames = 3;
    /// Drives the finger on frame `frame` (of the game scene) at the button's centre; true
    /// on the frame it lifts.
    bool Step(droplets::App& app, long long frame, const ButtonBase& button) const {
        auto* input = app.engine().GetSystem<engine::input::InputSystem>();
        const auto* rect = button.gameObject().GetComponent<engine::ui::UIRect>();
        const engine::Vec2 pos = rect->ScreenRect().center();
        if (frame == at) input->PointerDown(0, pos);
        if (frame == at + frames) input->PointerUp(0, pos);
        return frame == at + frames;
    }
};

TEST_F(GameRun, TheFirstTapOnAHiddenCornerButtonStartsTheMatchOnly) {
    droplets::PrepareLevelDataDir(1, dir);
    droplets::Options o;
    o.frames = 60 * 3;
    bool started = false, settingsShown = false;
    float timeScale = -1;
    const Tap tap{30};
    long long sceneAt = -1;
    inspect = [&](droplets::App& app) {
        UIManager* ui = app.engine().FindActive<UIManager>();
        if (!ui) return;
        if (sceneAt < 0) sceneAt = app.frame();
        // The settings button sits in the hidden in-game panel where the finger lands.
        const bool lifted = tap.Step(app, app.frame() - sceneAt, *ui->SettingsButton);
        settingsShown = settingsShown || ui->SettingsUI->activeSelf();
        if (lifted) {  // applied on the next frame; the match started at the press
            started = ui->GameManager->isStarted;
            timeScale = app.engine().time().timeScale;
        }
    };
    Run(o);
    EXPECT_TRUE(started) << "a tap anywhere on the start panel starts the match";
    EXPECT_FALSE(settingsShown) << "the hidden settings button took the tap";
    EXPECT_EQ(timeScale, 1.0f);
}

TEST_F(GameRun, TheTapThatClosesTheSettingsNeverReachesTheGame) {
    droplets::PrepareLevelDataDir(1, dir);
    droplets::Options o;
    o.frames = 60 * 4;
    const Tap resume{40};
    long long sceneAt = -1;
    bool opened = false, closed = false, startedAfter = true;
    inspect = [&](droplets::App& app) {
        UIManager* ui = app.engine().FindActive<UIManager>();
        if (!ui) return;
        if (sceneAt < 0) sceneAt = app.frame();
        const long long frame = app.frame() - sceneAt;
        if (frame == 10) {  // opened before the match, as authored content may do
            ui->SettingsButton->OnPointerClick({});
            opened = ui->SettingsUI->activeSelf();
        }
        if (frame < resume.at) return;
        resume.Step(app, frame, *ui->CloseSettingsButton);
        if (frame == resume.at + resume.frames + 30) {  // the lift is long applied
            closed = !ui->SettingsUI->activeSelf();
            startedAfter = ui->GameManager->isStarted;
        }
    };
    Run(o);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(closed) << "resume did not close the settings";
    EXPECT_FALSE(startedAfter) << "the tap on resume started the match";
}

}  // namespace
}  // namespace game_test
