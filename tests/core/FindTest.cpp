/*
 * Checks which match a typed lookup returns when several objects or systems qualify. For objects
 * the first created wins, with inactive ones admitted only on request. For systems the run order
 * decides, whatever order they were added in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {
struct Marker : Component {};
struct Other : Component {};

struct Early : System {};
struct Late : System {};
struct LateChild : Late {};

struct FindTest : ::testing::Test {
    Engine engine{Engine::Config{1.0 / 60.0, false}};
    ~FindTest() override { engine.Clear(); }

    // Attaches the Marker between CreateUnborn and ActivateNew, so the object already has its
    // component when it is activated.
    Marker* MarkedObject(const char* name, Scene* scene = nullptr) {
        GameObject* o = engine.CreateUnborn(name, scene);
        auto* m = o->AddComponent<Marker>();
        engine.ActivateNew(*o);
        return m;
    }
};
}  // namespace

TEST_F(FindTest, FindActiveTakesTheFirstFindableInCreationOrder) {
    Marker* inactive = MarkedObject("inactive");
    inactive->gameObject().SetActive(false);
    MarkedObject("template", engine.templateScene());
    Marker* first = MarkedObject("first");
    Marker* second = MarkedObject("second");

    EXPECT_EQ(engine.FindActive<Marker>(), first);
    // Passing true admits the inactive object, which was created first and so wins. The marker in
    // the template scene stays out even then, as the full list below shows.
    EXPECT_EQ(engine.FindActive<Marker>(true), inactive);
    EXPECT_EQ(engine.FindActive<Other>(true), nullptr);
    EXPECT_EQ(engine.FindAllActive<Marker>(), (std::vector<Marker*>{first, second}));
    EXPECT_EQ(engine.FindAllActive<Marker>(true), (std::vector<Marker*>{inactive, first, second}));
    EXPECT_TRUE(engine.FindAllActive<Other>().empty());
}

TEST_F(FindTest, GetSystemTakesTheFirstOfTheTypeInRunOrder) {
    auto late = std::make_shared<Late>();
    late->order = 5;
    auto child = std::make_shared<LateChild>();
    child->order = 1;
    auto early = std::make_shared<Early>();
    engine.AddSystem(late);
    engine.AddSystem(child);
    // The orders 5 and 1 are added highest first, so taking the first one added would return
    // `late` and fail the lookup for Late.
    engine.AddSystem(early);

    EXPECT_EQ(engine.GetSystem<Early>(), early.get());
    EXPECT_EQ(engine.GetSystem<Late>(), child.get());  // a LateChild runs first
    EXPECT_EQ(engine.GetSystem<LateChild>(), child.get());
    engine.RemoveSystem(child.get());
    EXPECT_EQ(engine.GetSystem<Late>(), late.get());
    EXPECT_EQ(engine.GetSystem<LateChild>(), nullptr);
}
