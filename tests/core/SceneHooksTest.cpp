/*
 * Loads a one-object scene and checks when scene hooks run and how changes to the hook lists take
 * effect. The builder registered under "S" creates the object without waking it. Built hooks then
 * see it asleep, and activated hooks see it after Wake. Record writes what a hook saw into calls,
 * so one comparison covers both the order of the hooks and the state of the object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {
struct WakeProbe : Component {
    bool woke = false;
    void Wake() override { woke = true; }
};

// A scene of one object; each load records what every hook saw.
struct SceneHooksTest : ::testing::Test {
    Engine engine{Engine::Config{1.0 / 60.0, false}};
    std::vector<std::string> calls;
    WakeProbe* probe = nullptr;
    SceneHooksTest() {
        engine.RegisterScene("S", [this](Scene& s) {
            // The builder runs on each load and replaces probe, so the hooks look at the object of
            // the current load.
            probe = engine.CreateUnborn("probe", &s)->AddComponent<WakeProbe>();
        });
    }
    std::function<void(Scene&)> Record(std::string tag) {
        // The hook reads probe when it runs, not when it is registered. Until a load has run the
        // builder, probe is null.
        return [this, tag](Scene&) { calls.push_back(tag + (probe->woke ? ".awake" : ".built")); };
    }
};
}  // namespace

TEST_F(SceneHooksTest, EveryHookRunsInOrderBetweenBuildAndWake) {
    engine.AddSceneBuiltHook(Record("a"));
    engine.AddSceneBuiltHook(Record("b"));
    engine.AddSceneActivatedHook(Record("c"));
    engine.LoadSceneNow("S");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.built", "b.built", "c.awake"}));
}

TEST_F(SceneHooksTest, RemovedHooksStopAndStaleHandlesAreIgnored) {
    const SceneHookHandle a = engine.AddSceneBuiltHook(Record("a"));
    engine.AddSceneBuiltHook(Record("b"));
    engine.RemoveSceneBuiltHook(a);
    // Removing the same handle again, or an empty one, must not hit "b", which is now first in the
    // list.
    engine.RemoveSceneBuiltHook(a);
    engine.RemoveSceneBuiltHook(SceneHookHandle{});
    engine.RemoveSceneActivatedHook(a);  // handles of one list mean nothing to the other
    engine.LoadSceneNow("S");
    EXPECT_EQ(calls, (std::vector<std::string>{"b.built"}));
}

TEST_F(SceneHooksTest, HooksChangingTheListWhileItRunsTakeEffectOnTheNextLoad) {
    SceneHookHandle once;
    // The handle exists only after AddSceneBuiltHook returns, so the hook captures once by
    // reference and reads it during the load.
    once = engine.AddSceneBuiltHook([&](Scene& s) {
        Record("once")(s);
        engine.RemoveSceneBuiltHook(once);
        engine.AddSceneBuiltHook(Record("late"));
    });
    engine.AddSceneBuiltHook(Record("b"));
    engine.LoadSceneNow("S");
    EXPECT_EQ(calls, (std::vector<std::string>{"once.built", "b.built"}));
    calls.clear();
    engine.LoadSceneNow("S");
    // The first load went on to "b" although the list changed under it. Now "once" is gone and
    // "late" comes after "b", where it was added.
    EXPECT_EQ(calls, (std::vector<std::string>{"b.built", "late.built"}));
}
