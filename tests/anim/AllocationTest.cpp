// Once playing, animators allocate nothing per frame: counted through the global operator new
// of this test binary. No curve here switches an object's active flag: that allocates inside
// GameObject::SetActive (the core), not in the animator.
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "tests/anim/AnimFixture.h"
#include "tests/support/AllocationCounter.h"

namespace animtest {
namespace {

TEST_F(AnimTest, PlayingLoopsEventsTriggersAndStateChangesAllocateNothing) {
    GameObject* root = engine.CreateGameObject("Root");
    GameObject* panel = engine.CreateGameObject("Panel");
    panel->transform().SetParent(&root->transform(), false);
    auto* fader = panel->AddComponent<Fader>();
    auto* counter = root->AddComponent<Counter>();
    auto* a = root->AddComponent<Animator>();
    AnimatorController c;
    c.states = {
        MakeState(
            "Spin",
            MakeClip(0.5f, true,
                     {
                         MakeCurve("", "rotation.z", {{0, 0}, {0.5f, 180}}, Interpolation::Smooth),
                         MakeCurve("Panel", "Fader.alpha", {{0, 0}, {0.5f, 1}}),
                     },
                     {{0.1f, "Tick"}}),
            "", 1, {{"Pop", "Pop"}}),
        MakeState("Pop",
                  MakeClip(0.25f, false, {MakeCurve("", "scale.x", {{0, 1}, {0.25f, 2}})},
                           {{0.25f, "Tick"}}),
                  "Spin")};
    a->SetController(c);
    engine.Tick();  // first frame: bindings and the system's list settle

    auto* system = engine.GetSystem<AnimationSystem>();
    {
        alloccount::Scope counting;
        for (int frame = 0; frame < 200; ++frame) {
            if (frame % 10 == 0) a->SetTrigger("Pop");
            if (frame % 37 == 0) a->Play("Spin");
            system->AfterRoutines(engine);
        }
    }
    EXPECT_EQ(alloccount::Count(), 0u);
    EXPECT_GT(counter->ticks, 20);
    EXPECT_GE(fader->alpha, 0);
}

}  // namespace
}  // namespace animtest
