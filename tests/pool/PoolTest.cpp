#include <gtest/gtest.h>

#include "platform/assets/Instantiate.h"
#include "platform/assets/Registry.h"
#include "platform/pool/ObjectPool.h"

using namespace engine;

namespace {
struct Marker : Component {
    int awakes = 0;
    void Awake() override { ++awakes; }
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
    pool::Spawn(templ, Vec3(0), Quat(1, 0, 0, 0));
    pool::Spawn(templ, Vec3(0), Quat(1, 0, 0, 0));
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
    engine.DontDestroyOnLoad(templ);
    engine.LoadSceneNow("Next");
    EXPECT_EQ(pool::CopyCount(templ), 0);
    EXPECT_NE(pool::Spawn(templ, Vec3(0), Quat(1, 0, 0, 0)), nullptr);
}
