/*
 * Drives an engine one tick at a time and compares the callbacks its components receive with an
 * exact expected sequence. Recorder writes through a global pointer into a list owned by the
 * fixture, so tests can also clear that list between phases. Further cases cover destruction while
 * the engine is running and the conversion between local and world transforms.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Shorthands.h"

using namespace engine;

namespace {
// Recorder's callbacks dereference this without a check, so it has to point at a live list for as
// long as a component can still be called.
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

// The destructor body clears the engine before it resets g_calls, because callbacks made during
// the clearing still write through the pointer. `calls` is declared ahead of `engine`, so it is
// also destroyed after it.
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
    // Switching the object off already delivers Disabled, so the destruction that follows adds
    // only Destroying and no second Disabled.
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
    // The parent is inactive, so adding the component calls nothing yet. That leaves time to set
    // the tag before Wake is recorded.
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
    // Switched off before the first tick, the component has had Wake and Enabled but not Start.
    // Start stays pending through the idle tick and comes after the second Enabled, in the next
    // tick.
    r->SetEnabled(false);
    engine.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Wake", "r.Enabled", "r.Disabled"}));
    calls.clear();
    r->SetEnabled(true);
    engine.Tick();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"r.Enabled", "r.Start", "r.Update", "r.AfterUpdate"}));
}

// The frame stops making a call a component has no override for; the calls it does
// override keep coming every frame, also after it was switched off and on again.
TEST_F(CoreTest, EachComponentGetsTheFrameCallsItOverridesEveryFrame) {
    struct StepOnly : Component {
        void Step() override { g_calls->push_back("s.Step"); }
    };
    struct AfterUpdateOnly : Component {
        void AfterUpdate() override { g_calls->push_back("a.AfterUpdate"); }
    };
    struct DerivedStep : StepOnly {};  // the override comes from its base class
    // Idle components around them, as many as fill the frame's scans past eight at a time.
    for (int i = 0; i < 13; ++i) engine.CreateGameObject("idle")->AddComponent<Component>();
    GameObject* o = engine.CreateGameObject("a");
    o->AddComponent<StepOnly>();
    o->AddComponent<AfterUpdateOnly>();
    o->AddComponent<Component>();  // none of its own: nothing to record, nothing may break
    for (int i = 0; i < 6; ++i) engine.CreateGameObject("idle")->AddComponent<Component>();
    GameObject* d = engine.CreateGameObject("d");
    d->AddComponent<DerivedStep>();
    // A frame of 1/60 second holds one fixed step, so the two Step entries come from two
    // components, StepOnly on `o` and DerivedStep on `d`. Both run before AfterUpdate.
    const std::vector<std::string> frame{"s.Step", "s.Step", "a.AfterUpdate"};
    for (int i = 0; i < 3; ++i) {
        calls.clear();
        engine.Tick();
        EXPECT_EQ(calls, frame) << "frame " << i;
    }
    o->SetActive(false);
    engine.Tick();
    o->SetActive(true);
    calls.clear();
    engine.Tick();
    EXPECT_EQ(calls, frame) << "after switching off and on";
}

// Compaction after destruction in the middle of the lists: what stays keeps running, what
// went never runs again, and an object that lost a component no longer lists it.
TEST_F(CoreTest, DestructionAmidTheListsLeavesTheRestWhole) {
    struct Counter : Component {
        int* updates = nullptr;
        void Update() override { ++*updates; }
    };
    constexpr int kObjects = 6;
    int updates[kObjects] = {};
    std::vector<GameObject*> o;
    std::vector<Counter*> c;
    for (int i = 0; i < kObjects; ++i) {
        o.push_back(engine.CreateGameObject("o" + std::to_string(i)));
        c.push_back(o.back()->AddComponent<Counter>());
        c.back()->updates = &updates[i];
    }
    // Only o[1] and o[5] are destroyed as whole objects, hence the expected drop of two. For o[3]
    // and o[4] just the component goes, so their pointers can still be read at the end.
    const std::size_t before = engine.objects().size();
    engine.Tick();
    engine.Destroy(o[1]);
    engine.Destroy(c[3]);
    engine.Tick();
    engine.Destroy(c[4]);  // slots moved by the last compaction
    engine.Destroy(o[5]);
    engine.Tick();
    engine.Tick();
    EXPECT_EQ(engine.objects().size(), before - 2);
    EXPECT_TRUE(o[3]->components().empty());
    EXPECT_TRUE(o[4]->components().empty());
    // Destruction takes effect after the updates of the next tick. Items 1 and 3 are destroyed
    // after the first tick and still update in the second, giving 2. Items 4 and 5 go after the
    // second tick and reach 3, while 0 and 2 run in all four ticks.
    EXPECT_EQ((std::vector<int>(updates, updates + kObjects)),
              (std::vector<int>{4, 2, 4, 2, 3, 3}));
}

TEST_F(CoreTest, DelayedDestroyWaitsGameTime) {
    GameObject* o = engine.CreateGameObject("a");
    const int id = o->Id();
    // At 1/60 second a tick, 0.5 seconds is 30 ticks. After 29 ticks about 0.483 seconds have
    // passed and the object must still be found; the 30th tick removes it.
    engine.Destroy(o, 0.5f);
    for (int i = 0; i < 29; ++i) engine.Tick();
    EXPECT_NE(engine.FindObject(id), nullptr);
    engine.Tick();
    EXPECT_EQ(engine.FindObject(id), nullptr);
}

TEST_F(CoreTest, DestroyImmediateInsideStartIsSafe) {
    struct SelfRemover : Component {
        // The component is removed while the engine is still inside the call to its Start. The
        // second tick in the test would expose an entry for it left behind in the frame's lists.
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
    // The child's local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about z to (0, 2,
    // 0), then moved by the parent's (1, 2, 0), which gives (1, 4, 0).
    const Vec3 p = child->transform().Position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    EXPECT_NEAR(child->transform().LossyScale().x, 2, 1e-6);
    // Setting a world position has to undo the parent's placement: (5, 5, 0) less (1, 2, 0) is (4,
    // 3, 0), turned back it is (3, -4, 0), and halved it is a local (1.5, -2, 0).
    child->transform().SetPosition({5, 5, 0});
    EXPECT_NEAR(child->transform().Position().x, 5, 1e-5);
    // The parent's quarter turn about z carries the up axis (0, 1, 0) to (-1, 0, 0).
    const Vec3 up = child->transform().Up();
    EXPECT_NEAR(up.x, -1, 1e-5);
    // Keeping the world placement on re-parent.
    child->transform().SetParent(nullptr, true);
    // Without a parent, local values equal world values, so the parent's scale of 2 has to move
    // into the child's own scale.
    EXPECT_NEAR(child->transform().LocalPosition().y, 5, 1e-5);
    EXPECT_NEAR(child->transform().LocalScale().x, 2, 1e-5);
}
