// Copies made ahead and switched on later, as a pool hands them out, and routines started
// together: the frame that switches on or starts more at once than ever before grows no list.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {
struct Quiet : Component {};
}  // namespace

TEST(StartQueue, ABurstOfCopiesSwitchedOnReachesNoHeap) {
    Engine engine{Engine::Config{1.0 / 60.0, false}};
    std::vector<GameObject*> copies;
    for (int i = 0; i < 500; ++i) {
        GameObject* o = engine.CreateGameObject("copy");
        o->SetActive(false);
        o->AddComponent<Quiet>();
        copies.push_back(o);
    }
    engine.Tick();
    std::size_t allocations = 0;
    {
        alloccount::Scope counting;
        for (GameObject* o : copies) o->SetActive(true);  // all queued for their Start
        engine.Tick();
        allocations = alloccount::Count();
    }
    EXPECT_EQ(allocations, 0u);
    engine.Clear();
}

namespace {
Routine Waiting() {
    co_await WaitForSeconds{10.0f};
}
}  // namespace

// A scene's first frame starts its routines together (a level's spouts): each costs its own
// frame and nothing more; the scheduler's list has room for them.
TEST(StartQueue, RoutinesStartedTogetherCostOnlyTheirFrames) {
    Engine engine{Engine::Config{1.0 / 60.0, false}};
    auto* host = engine.CreateGameObject("host")->AddComponent<Quiet>();
    constexpr int kRoutines = 40;
    std::size_t allocations = 0;
    {
        alloccount::Scope counting;
        for (int i = 0; i < kRoutines; ++i) host->StartRoutine(Waiting());
        allocations = alloccount::Count();
    }
    EXPECT_EQ(allocations, std::size_t{kRoutines});
    engine.Clear();
}
