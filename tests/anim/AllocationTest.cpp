// Once playing, animators allocate nothing per frame: counted through the global operator new
// of this test binary. No curve here switches an object's active flag: that allocates inside
// GameObject::SetActive (the core), not in the animator.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "tests/anim/AnimFixture.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The no-throw form too (stable_sort's buffer), so every block is freed by the same pair.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
    counting = true;
    for (int frame = 0; frame < 200; ++frame) {
        if (frame % 10 == 0) a->SetTrigger("Pop");
        if (frame % 37 == 0) a->Play("Spin");
        system->AfterRoutines(engine);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(counter->ticks, 20);
    EXPECT_GE(fader->alpha, 0);
}

}  // namespace
}  // namespace animtest
