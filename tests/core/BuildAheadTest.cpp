// A scene built ahead of its load waits, neither found nor woken, while the scene before it
// runs on; its load then wakes those very objects, with the hooks in their usual places.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

using namespace engine;

namespace {
// Counts its hooks, so a test can tell a held object from one that has been woken or has run.
struct Probe : Component {
    int wakes = 0;
    int updates = 0;
    void Wake() override { ++wakes; }
    void Update() override { ++updates; }
};

struct BuildAheadTest : ::testing::Test {
    Engine engine{Engine::Config{1.0 / 60.0, false}};
    std::vector<std::string> calls;
    int builds = 0;
    bool failBuild = false;
    BuildAheadTest() {
        engine.RegisterScene("First", [](Scene&) {});
        engine.RegisterScene("Next", [this](Scene& s) {
            ++builds;
            // Made inside the given scene without being woken, since a build may run long before
            // its load.
            engine.CreateUnborn("probe", &s)->AddComponent<Probe>();
            // Thrown after the object is made, so a failed build leaves something behind that has
            // to be cleaned up.
            if (failBuild) throw std::runtime_error("a broken scene");
        });
        engine.AddSceneBuiltHook([this](Scene& s) {
            // Notes whether the probe had already woken when the hook ran, which fixes the order
            // of the hook and Wake.
            calls.push_back("built " + s.name() + (Found() && Found()->wakes ? " awake" : ""));
        });
        engine.AddSceneActivatedHook(
            [this](Scene& s) { calls.push_back("activated " + s.name()); });
        engine.LoadSceneNow("First");
        // Drops the entries of loading First, so tests see only their own calls.
        calls.clear();
    }
    Probe* Found() { return engine.FindActive<Probe>(true); }
    /// The probe of every object still there, found or not.
    std::vector<Probe*> AllProbes() {
        std::vector<Probe*> out;
        for (const auto& o : engine.objects())
            if (o && !o->IsDestroyed())
                if (auto* p = o->GetComponent<Probe>()) out.push_back(p);
        return out;
    }
};
}  // namespace

TEST_F(BuildAheadTest, HeldObjectsWaitUnseenAndTheLoadWakesThemInsteadOfBuilding) {
    ASSERT_TRUE(engine.BuildSceneAhead("Next"));
    ASSERT_TRUE(engine.BuildSceneAhead("Next")) << "a second call holds the same build";
    ASSERT_EQ(AllProbes().size(), 1u);
    // Kept to show later that the load hands over this very object and not an equal one.
    Probe* held = AllProbes()[0];
    for (int i = 0; i < 3; ++i) engine.Tick();
    EXPECT_EQ(Found(), nullptr) << "a held object is found";
    EXPECT_EQ(held->wakes + held->updates, 0) << "a held object ran";
    EXPECT_EQ(engine.GetActiveScene()->name(), "First");
    EXPECT_TRUE(calls.empty());

    engine.LoadScene("Next");
    // The load asked for above is carried out within this frame.
    engine.Tick();
    EXPECT_EQ(builds, 1) << "the load built the scene again";
    EXPECT_EQ(Found(), held);
    EXPECT_EQ(held->wakes, 1);
    // No "awake" here: the built hook runs before the objects wake, just as in an ordinary load.
    EXPECT_EQ(calls, (std::vector<std::string>{"built Next", "activated Next"}));
    EXPECT_EQ(held->gameObject().scene(), engine.GetActiveScene());
    EXPECT_TRUE(engine.GetActiveScene()->isLoaded());

    // The reload destroys the held probe, so its id is noted first. Comparing pointers would prove
    // little, as a new object may get the old address.
    const int heldId = held->Id();
    engine.LoadSceneNow("Next");  // the hold is used once: a reload builds anew
    EXPECT_EQ(builds, 2);
    ASSERT_NE(Found(), nullptr);
    EXPECT_NE(Found()->Id(), heldId);
}

TEST_F(BuildAheadTest, AFaultyBuildHoldsNothingAndTheLoadBuildsAnew) {
    failBuild = true;
    EXPECT_THROW(engine.BuildSceneAhead("Next"), std::runtime_error);
    // One frame is allowed for destroying what the failed build left.
    engine.Tick();
    EXPECT_TRUE(AllProbes().empty()) << "what the faulty build made is still there";
    // An unknown name is answered with false, while a build that fails throws.
    EXPECT_FALSE(engine.BuildSceneAhead("Nowhere"));
    failBuild = false;
    engine.LoadSceneNow("Next");
    // The failed build counts as one, the load's own as the second.
    EXPECT_EQ(builds, 2);
    ASSERT_NE(Found(), nullptr);
    EXPECT_EQ(Found()->wakes, 1);
}

TEST_F(BuildAheadTest, ClearingTheEngineDropsWhatIsHeld) {
    ASSERT_TRUE(engine.BuildSceneAhead("Next"));
    engine.Clear();
    EXPECT_TRUE(AllProbes().empty());
    // The registered scenes survive Clear, only the held build is gone.
    engine.LoadSceneNow("Next");
    EXPECT_EQ(builds, 2) << "a hold from before the clear was used";
}

TEST_F(BuildAheadTest, ALoadWaitingToActivateBuildsAnewWhenAnotherLoadTookTheHold) {
    ASSERT_TRUE(engine.BuildSceneAhead("Next"));
    auto waiting = engine.StartSceneLoad("Next");
    // Set before the first tick, so the load gets ready and then waits at 0.9.
    waiting->allowSceneActivation = false;
    engine.Tick();
    ASSERT_FLOAT_EQ(waiting->progress(), 0.9f);
    engine.LoadSceneNow("Next");  // takes what is held
    EXPECT_EQ(builds, 1);
    waiting->allowSceneActivation = true;
    engine.Tick();
    EXPECT_TRUE(waiting->isDone());
    // The hold was used up by the other load, so the waiting one has to run the builder itself.
    EXPECT_EQ(builds, 2);
    ASSERT_NE(Found(), nullptr);
    EXPECT_EQ(Found()->wakes, 1);
}
