#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Shorthands.h"

using namespace engine;

namespace {
std::vector<std::string>* g_calls = nullptr;

struct Recorder : Component {
    std::string tag = "r";
    void Wake() override { g_calls->push_back(tag + ".Wake"); }
    void Enabled() override { g_calls->push_back(tag + ".Enabled"); }
    void Start() override { g_calls->push_back(tag + ".Start"); }
    void Update() override { g_calls->push_back(tag + ".Update"); }
    void AfterUpdate() override { g_calls->push_back(tag + ".AfterUpdate"); }
    void Disabled() override { g_calls->push_back(tag + ".Disabled"); }
    void Destroying() override { g_calls->push_back(tag + ".Destroying"); }
};

struct CoreTest : ::testing::Test {
    std::vector<std::string> calls;
    Engine engine{Engine::Config{1.0 / 60.0, false}};
    CoreTest() { g_calls = &calls; }
    ~CoreTest() override {
        engine.Clear();
        g_calls = nullptr;
    }
};
}  // namespace

TEST_F(CoreTest, LifecycleRunsInOrderAcrossFrames) {
    GameObject* o = engine.CreateGameObject("a");
    const int id = o->Id();
    o->AddComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Wake", "r.Enabled"}));
    engine.Tick();
    engine.Tick();
    o->SetActive(false);
    engine.Destroy(o);
    engine.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Wake", "r.Enabled", "r.Start", "r.Update",
                                               "r.AfterUpdate", "r.Update", "r.AfterUpdate",
                                               "r.Disabled", "r.Destroying"}));
    EXPECT_EQ(engine.FindObject(id), nullptr);
}

TEST_F(CoreTest, InactiveObjectWakesOnFirstActivationAndChildrenFollowParent) {
    GameObject* parent = engine.CreateGameObject("p");
    GameObject* child = engine.CreateGameObject("c");
    child->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    auto* r = child->AddComponent<Recorder>();
    r->tag = "c";
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Wake", "c.Enabled"}));
    parent->SetActive(false);
    EXPECT_EQ(calls.back(), "c.Disabled");
}

TEST_F(CoreTest, DisabledComponentStartsWhenFirstEnabled) {
    GameObject* o = engine.CreateGameObject("a");
    auto* r = o->AddComponent<Recorder>();
    r->SetEnabled(false);
    engine.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Wake", "r.Enabled", "r.Disabled"}));
    calls.clear();
    r->SetEnabled(true);
    engine.Tick();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"r.Enabled", "r.Start", "r.Update", "r.AfterUpdate"}));
}

TEST_F(CoreTest, DelayedDestroyWaitsGameTime) {
    GameObject* o = engine.CreateGameObject("a");
    const int id = o->Id();
    engine.Destroy(o, 0.5f);
    for (int i = 0; i < 29; ++i) engine.Tick();
    EXPECT_NE(engine.FindObject(id), nullptr);
    engine.Tick();
    EXPECT_EQ(engine.FindObject(id), nullptr);
}

TEST_F(CoreTest, DestroyImmediateInsideStartIsSafe) {
    struct SelfRemover : Component {
        void Start() override { DestroyImmediate(this); }
    };
    GameObject* o = engine.CreateGameObject("a");
    o->AddComponent<SelfRemover>();
    engine.Tick();
    engine.Tick();
    EXPECT_EQ(o->GetComponent<SelfRemover>(), nullptr);
    EXPECT_EQ(o->components().size(), 0u);
}

TEST_F(CoreTest, TransformWorldAndLocal) {
    GameObject* parent = engine.CreateGameObject("p");
    GameObject* child = engine.CreateGameObject("c");
    parent->transform().SetLocalPosition({1, 2, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({1, 0, 0});
    const Vec3 p = child->transform().Position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    EXPECT_NEAR(child->transform().LossyScale().x, 2, 1e-6);
    child->transform().SetPosition({5, 5, 0});
    EXPECT_NEAR(child->transform().Position().x, 5, 1e-5);
    const Vec3 up = child->transform().Up();
    EXPECT_NEAR(up.x, -1, 1e-5);
    // Keeping the world placement on re-parent.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().LocalPosition().y, 5, 1e-5);
    EXPECT_NEAR(child->transform().LocalScale().x, 2, 1e-5);
}
