// The 2D physics on worker threads changes nothing the game can see: the same level, seed
// and inputs (the bot's, which follow what it sees) give the same droplets at the same
// places to the last bit after 600 steps, on one thread and on four, run after run.
#include <cstring>

#include "app/RunStats.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics2d/Bodies2D.h"
#include "tests/game/GameRunFixture.h"
#include "tools/common/LevelDataDir.h"

namespace game_test {
namespace {

struct Snapshot {
    long long poured = 0, cloned = 0;
    std::vector<std::pair<int, engine::Vec3>> droplets;  // instance id, world position
    bool operator==(const Snapshot&) const = default;
};

class PhysicsWorkersTest : public GameRun {
  protected:
    /// Plays level 3 (two stages, the longest to win) for `steps` physics steps from the
    /// start of the run, on `workers` threads.
    Snapshot Play(int workers, long long steps) {
        droplets::PrepareLevelDataDir(3, dir);
        droplets::Options o;
        o.autoplay = true;
        o.seed = 7;
        o.physicsWorkers = workers;
        o.frames = 60 * 60;
        Snapshot snap;
        bool taken = false;
        inspect = [&](droplets::App& app) {
            auto* physics = engine::physics2d::Physics2DSystem::Get();
            if (taken || !physics) return;
            EXPECT_EQ(physics->world().Workers(), workers);
            if (physics->steps() < steps) return;
            snap.poured = droplets::RunStats::poured;
            snap.cloned = droplets::RunStats::cloned;
            for (const auto& obj : app.engine().objects())
                if (obj && !obj->IsDestroyed() && obj->activeInHierarchy() &&
                    obj->name().starts_with("Droplet"))
                    snap.droplets.emplace_back(obj->GetInstanceID(), obj->transform().Position());
            taken = true;
            app.Quit();
        };
        Run(o);
        EXPECT_TRUE(taken) << "the level ended before " << steps << " steps";
        return snap;
    }
};

TEST_F(PhysicsWorkersTest, OneAndFourThreadsGiveTheSameDropletsAtTheSamePlaces) {
    const Snapshot one = Play(1, 600);
    ASSERT_GT(one.droplets.size(), 30u);  // a level in full flow
    const Snapshot again = Play(1, 600);
    const Snapshot four = Play(4, 600);
    EXPECT_TRUE(one == again) << "two runs on one thread differ";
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

}  // namespace
}  // namespace game_test
