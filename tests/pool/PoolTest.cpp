#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/assets/Instantiate.h"
#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/pool/ObjectPool.h"

using namespace engine;

namespace {
struct Marker : Component {
    int awakes = 0;
    void Wake() override { ++awakes; }
};
struct PoolTest : ::testing::Test {
    Engine engine{Engine::Config{1.0 / 60, false}};
    GameObject* templ;
    PoolTest() {
        assets::Register<Marker>("Marker");
        templ = engine.CreateGameObject("Drop");
        templ->AddComponent<Marker>();
    }
};
}  // namespace

TEST_F(PoolTest, PreloadedCopiesAreInactiveAndSpawnReusesThemBeforeMakingMore) {
    pool::Preload(templ, 3);
    EXPECT_EQ(pool::CopyCount(templ), 3);
    EXPECT_EQ(pool::FreeCount(templ), 3);
    GameObject* a = pool::Spawn(templ, Vec3(1, 2, 0), Quat(1, 0, 0, 0));
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->GetComponent<Marker>()->awakes, 1);  // woke on first activation
    EXPECT_NEAR(a->transform().Position().y, 2, 1e-6);
    // Two more spawns use up the preloaded copies; the copies themselves are not needed.
    (void)pool::Spawn(templ, Vec3(0), Quat(1, 0, 0, 0));
    (void)pool::Spawn(templ, Vec3(0), Quat(1, 0, 0, 0));
    EXPECT_EQ(pool::CopyCount(templ), 3);
    GameObject* d = pool::Spawn(templ, Vec3(0), Quat(1, 0, 0, 0));  // made on demand
    EXPECT_EQ(pool::CopyCount(templ), 4);
    EXPECT_TRUE(d->activeSelf());
    a->SetActive(false);  // an effect that switched itself off is reused
    EXPECT_EQ(pool::Spawn(templ, Vec3(0), Quat(1, 0, 0, 0)), a);
}

TEST_F(PoolTest, CopiesGoWithTheirScene) {
    engine.RegisterScene("Next", [](Scene&) {});
    pool::Preload(templ, 2);
    engine.KeepAcrossScenes(templ);
    engine.LoadSceneNow("Next");
    EXPECT_EQ(pool::CopyCount(templ), 0);
    EXPECT_NE(pool::Spawn(templ, Vec3(0), Quat(1, 0, 0, 0)), nullptr);
}

TEST_F(PoolTest, PastThePreloadedCopiesEverySpawnGetsACopyOfItsOwn) {
    // A flood level: the emitter preloads 1,000 droplets, gates ask for thousands.
    pool::Preload(templ, 1000);
    std::vector<GameObject*> spawned;
    for (int i = 0; i < 2500; ++i) spawned.push_back(pool::Spawn(templ, Vec3(0), Quat(1, 0, 0, 0)));
    std::sort(spawned.begin(), spawned.end());
    EXPECT_EQ(std::unique(spawned.begin(), spawned.end()), spawned.end())
        << "a copy handed out twice";
    for (GameObject* o : spawned) EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(pool::CopyCount(templ), 2500);
    EXPECT_EQ(pool::FreeCount(templ), 0);
    // Copies destroyed in play are not handed out again; the pool makes new ones.
    for (int i = 0; i < 10; ++i) engine.Destroy(spawned[static_cast<std::size_t>(i)]);
    engine.Tick();
    EXPECT_EQ(pool::CopyCount(templ), 2490);
    GameObject* next = pool::Spawn(templ, Vec3(0), Quat(1, 0, 0, 0));
    EXPECT_FALSE(next->IsDestroyed());
    EXPECT_EQ(pool::CopyCount(templ), 2491);
}
