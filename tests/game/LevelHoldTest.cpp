// A won level holds still behind its panel: once the win panel is up nothing more is
// poured or cloned, no droplet comes or goes and the physics takes no step, while the
// panel's own count-up (tweens) runs on.
#include "app/RunStats.h"
#include "app/ui/EndPanelScore.h"
#include "app/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/physics2d/Bodies2D.h"
#include "tests/game/GameRunFixture.h"
#include "tools/common/AliveDroplets.h"
#include "tools/common/LevelDataDir.h"

namespace game_test {
namespace {

struct Still {
    long long steps = -1, poured = -1, cloned = -1;
    int alive = -1, shown = -1;
};

Still Take(droplets::App& app, const EndPanelScore* score) {
    engine::Engine& e = app.engine();
    return {engine::physics2d::Physics2DSystem::Of(e).steps(), droplets::RunStats::Of(e).poured,
            droplets::RunStats::Of(e).cloned, droplets::AliveDroplets(e),
            score ? score->ShownCount() : -1};
}

TEST_F(GameRun, TheWonLevelHoldsStillBehindItsPanel) {
    droplets::PrepareLevelDataDir(1, dir);
    droplets::Options o;
    o.autoplay = true;
    o.frames = 60 * 60;
    long long shownAt = -1;
    Still up, later;
    inspect = [&](droplets::App& app) {
        UIManager* ui = app.engine().FindActive<UIManager>();
        if (!ui || !ui->WinUI->activeInHierarchy()) return;
        const EndPanelScore* score = app.engine().FindActive<EndPanelScore>();
        if (shownAt < 0) {
            shownAt = app.frame();
            up = Take(app, score);
            return;
        }
        if (app.frame() < shownAt + 40) return;  // the count-up running, the bot not yet on
        later = Take(app, score);
        app.Quit();
    };
    Run(o);
    ASSERT_GE(shownAt, 0) << "the win panel never came up";
    EXPECT_EQ(later.steps, up.steps) << "the physics stepped behind the panel";
    EXPECT_EQ(later.poured, up.poured) << "the spout poured behind the panel";
    EXPECT_EQ(later.cloned, up.cloned) << "the gates cloned behind the panel";
    EXPECT_EQ(later.alive, up.alive);
    EXPECT_GT(later.shown, up.shown) << "the panel's count-up stopped with the physics";
}

}  // namespace
}  // namespace game_test
