/*
 * Plays a level headless with the bot and measures how many droplets reach one stage's glass once
 * its target can no longer be met. A callback after each frame finds the glass once, notes its
 * authored target, raises it, and then keeps the highest count seen. The callback is added before
 * the app starts, the bot after it. The run lives in a temporary data dir that is removed at the
 * end.
 */
#include "tools/level_check/Delivery.h"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/play/LevelEndDropletCounter.h"
#include "app/startup/Level.h"
#include "app/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tools/common/LevelDataDir.h"

namespace droplets {

Delivery Delivered(int level, int stage, BotStrategy strategy, const std::filesystem::path& assets,
                   double maxSeconds) {
    Options o;
    o.headless = true;
    o.quitAfterWins = 1;
    o.fixedDt = 1.0 / 60;
    // Frames are 1/60 s, and one second is added: 90 seconds give 5460 frames.
    o.frames = static_cast<long long>(maxSeconds * 60) + 60;
    o.seed = 1;
    o.dataDir =
        std::filesystem::temp_directory_path() /
        ("level-check-delivery-" + std::to_string(::getpid()) + "-" + std::to_string(level));
    // The folder name holds the process and the level but not the stage, so later calls for the
    // same level reuse it; it is emptied here first.
    PrepareLevelDataDir(level, o.dataDir);
    if (!assets.empty()) o.assetsDir = assets;
    Delivery d;
    bool patched = false;
    LevelEndDropletCounter* counter = nullptr;
    App app(o);
    app.afterFrame.push_back([&](App& a) {
        engine::Engine& e = a.engine();
        // Done once, on the first frame with an active level. A second pass would read the raised
        // max as the authored target.
        if (!patched && e.FindActive<Level>()) {
            patched = true;
            // Stages top down: the first stage's container is the highest.
            std::vector<LevelEndDropletCounter*> counters =
                e.FindAllActive<LevelEndDropletCounter>();
            std::sort(counters.begin(), counters.end(), [](auto* x, auto* y) {
                return x->transform().Position().y > y->transform().Position().y;
            });
            if (stage < static_cast<int>(counters.size())) {
                counter = counters[static_cast<std::size_t>(stage)];
                d.target = counter->max;
                // 2147483647 / 200 is 10737418, and 100 times that still fits in an int.
                counter->max = std::numeric_limits<int>::max() / 200;  // count x 100 stays in range
            }
        }
        // The first reading lifts delivered from -1 to 0, even for a glass that stays empty; the
        // check after the loop turns that back to -1 for later stages.
        if (counter) d.delivered = std::max(d.delivered, counter->count);
        UIManager* ui = e.FindActive<UIManager>();
        if (ui && ui->LooseUI && ui->LooseUI->activeInHierarchy()) a.Quit();
    });
    app.Start();
    AutoPlayer::Install(app.engine(), strategy);
    while (app.Step()) {
    }
    // A glass the run never filled at all counts as not reached.
    if (counter && d.delivered == 0 && stage > 0) d.delivered = -1;
    std::filesystem::remove_all(o.dataDir);
    return d;
}

}  // namespace droplets
