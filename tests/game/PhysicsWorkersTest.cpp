// The 2D physics on worker threads changes nothing the game can see: the same level, seed
// and inputs (the bot's, which follow what it sees) give the same droplets at the same
// places to the last bit when the level ends, after its second stage, on one thread and on
// four, run after run. Levels 5 and 6 are the busiest, and a wrong order of trigger events
// shows there that a shorter level lets through.
#include <cstring>
#include <memory>

#include "app/RunStats.h"
#include "app/play/LevelEndDropletCounter.h"
#include "app/startup/GameManager.h"
#include "app/startup/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics2d/Bodies2D.h"
#include "tests/game/GameRunFixture.h"
#include "tools/common/LevelDataDir.h"

namespace game_test {
namespace {

struct Snapshot {
    long long poured = 0, cloned = 0, steps = 0;
    int wins = 0;
    std::vector<std::pair<int, engine::Vec3>> droplets;  // instance id, world position
    bool operator==(const Snapshot&) const = default;
};

class PhysicsWorkersTest : public GameRun, public ::testing::WithParamInterface<int> {
  protected:
    /// Plays the level to its end (won or lost) on `workers` threads; the droplets then.
    /// Fails unless the level has two stages and play went on into the second.
    Snapshot Play(int workers) {
        const int level = GetParam();
        droplets::PrepareLevelDataDir(level, dir);
        droplets::Options o;
        o.autoplay = true;
        o.seed = 7;
        o.physicsWorkers = workers;
        o.frames = 240 * 60;
        Snapshot snap;
        bool taken = false;
        GameManager* match = nullptr;
        std::vector<std::weak_ptr<engine::Component>> stages;  // the containers, top first
        inspect = [&](droplets::App& app) {
            engine::Engine& e = app.engine();
            auto* physics = e.GetSystem<engine::physics2d::Physics2DSystem>();
            if (taken || !physics || !e.FindActive<Level>()) return;
            if (!match) {
                EXPECT_EQ(physics->world().Workers(), workers);
                match = e.FindActive<GameManager>();
                for (LevelEndDropletCounter* c : e.FindAllActive<LevelEndDropletCounter>())
                    stages.push_back(c->weak_from_this());
            }
            if (!match || !match->GameEnd) return;
            int standing = 0;
            for (const auto& weak : stages)
                if (const auto c = weak.lock(); c && !c->IsDestroyed() && c->IsRunning())
                    ++standing;
            EXPECT_EQ(stages.size(), 2u) << "level " << level << " is not a two-stage level";
            EXPECT_LT(standing, 2) << "level " << level << " ended in its first stage";
            snap.poured = droplets::RunStats::Of(e).poured;
            snap.cloned = droplets::RunStats::Of(e).cloned;
            snap.steps = physics->steps();
            snap.wins = droplets::RunStats::Of(e).wins;
            for (const auto& obj : e.objects())
                if (obj && !obj->IsDestroyed() && obj->activeInHierarchy() &&
                    obj->name().starts_with("Droplet"))
                    snap.droplets.emplace_back(obj->Id(), obj->transform().Position());
            taken = true;
            app.Quit();
        };
        Run(o);
        EXPECT_TRUE(taken) << "level " << level << " did not end within " << o.frames << " frames";
        return snap;
    }
};

TEST_P(PhysicsWorkersTest, OneAndFourThreadsGiveTheSameDropletsAtTheSamePlaces) {
    const Snapshot one = Play(1);
    ASSERT_GT(one.droplets.size(), 30u);  // a level in full flow
    const Snapshot again = Play(1);
    const Snapshot four = Play(4);
    EXPECT_TRUE(one == again) << "two runs on one thread differ";
    ASSERT_EQ(one.steps, four.steps) << "the level ended at another step";
    ASSERT_EQ(one.wins, four.wins);
    ASSERT_EQ(one.poured, four.poured);
    ASSERT_EQ(one.cloned, four.cloned);
    ASSERT_EQ(one.droplets.size(), four.droplets.size());
    for (std::size_t i = 0; i < one.droplets.size(); ++i) {
        ASSERT_EQ(one.droplets[i].first, four.droplets[i].first) << "droplet " << i;
        // Bit for bit, not nearly: Box2D v3 solves in the same order on any thread count.
        EXPECT_EQ(
            std::memcmp(&one.droplets[i].second, &four.droplets[i].second, sizeof(engine::Vec3)), 0)
            << "droplet " << i << " at " << one.droplets[i].second.x << ", "
            << one.droplets[i].second.y << " on one thread, " << four.droplets[i].second.x << ", "
            << four.droplets[i].second.y << " on four";
    }
}

INSTANTIATE_TEST_SUITE_P(TwoStageLevels, PhysicsWorkersTest, ::testing::Values(5, 6),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace game_test
