// Ids know their world: World::Of finds it, and no world acts on another's ids, nor a new
// world on the ids of one that stood in its place.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "tests/physics2d/Scene2D.h"

namespace engine::physics2d::test {
namespace {

struct Droplet {
    BodyId body;
    ShapeId shape;
};

Droplet MakeDroplet(World& w, glm::vec2 at) {
    Droplet d;
    d.body = AddDroplet(w, at, 0.25f, {.userData = 7}, &d.shape);
    return d;
}

// A droplet of w in the slot and with the generation of `like` (w empty): bodies are made
// and destroyed in slot 0 until the generations meet, so only world0 tells the ids apart.
Droplet TwinOf(World& w, const Droplet& like, glm::vec2 at) {
    for (int i = 0; i <= 0xFFFF; ++i) {
        const Droplet d = MakeDroplet(w, at);
        if (d.body.generation == like.body.generation) return d;
        w.DestroyBody(d.body);
    }
    return {};
}

// A world holding `live` and an id `stale` in the same slot that must not reach it.
struct Case {
    const char* name = "";
    std::vector<std::unique_ptr<World>> worlds;  // worlds[0] holds `live`
    Droplet live;
    Droplet stale;
    World* staleWorld = nullptr;  // what World::Of says of the stale id
};

Case SameSlotInTwoWorlds() {
    Case c;
    c.name = "same slot in two worlds";
    c.worlds.push_back(std::make_unique<World>());
    c.worlds.push_back(std::make_unique<World>());
    c.stale = MakeDroplet(*c.worlds[1], {5.0f, 5.0f});
    c.live = TwinOf(*c.worlds[0], c.stale, {1.0f, 2.0f});
    c.staleWorld = c.worlds[1].get();
    return c;
}

Case NewWorldInADeadOnesPlace() {
    Case c;
    c.name = "a new world in a dead one's place";
    auto dead = std::make_unique<World>();
    c.stale = MakeDroplet(*dead, {5.0f, 5.0f});
    EXPECT_EQ(World::Of(c.stale.body), dead.get());
    dead.reset();
    EXPECT_EQ(World::Of(c.stale.body), nullptr);
    c.worlds.push_back(std::make_unique<World>());
    c.live = MakeDroplet(*c.worlds[0], {1.0f, 2.0f});
    EXPECT_EQ(c.live.body.world0, c.stale.body.world0) << "the new world took another place";
    return c;
}

Case SlotReusedInOneWorld() {
    Case c;
    c.name = "a body's slot reused in its world";
    c.worlds.push_back(std::make_unique<World>());
    World& w = *c.worlds[0];
    c.stale = MakeDroplet(w, {5.0f, 5.0f});
    w.DestroyBody(c.stale.body);
    c.live = MakeDroplet(w, {1.0f, 2.0f});
    c.staleWorld = &w;  // still alive; its functions tell the id is stale
    return c;
}

TEST(WorldIds, NoWorldReachesAnotherOnesBodiesNorAStaleIdsSlot) {
    using Make = Case (*)();
    for (Make make :
         {Make{SameSlotInTwoWorlds}, Make{NewWorldInADeadOnesPlace}, Make{SlotReusedInOneWorld}}) {
        Case c = make();
        SCOPED_TRACE(c.name);
        World& w = *c.worlds[0];
        const Droplet live = c.live, stale = c.stale;
        ASSERT_EQ(live.body.index1, stale.body.index1);
        ASSERT_EQ(live.shape.index1, stale.shape.index1);
        EXPECT_EQ(World::Of(live.body), &w);
        EXPECT_EQ(World::Of(live.shape), &w);
        EXPECT_EQ(World::Of(stale.body), c.staleWorld);
        EXPECT_EQ(World::Of(stale.shape), c.staleWorld);

        EXPECT_FALSE(w.IsValid(stale.body));
        EXPECT_FALSE(w.IsValid(stale.shape));
        EXPECT_EQ(w.GetPosition(stale.body), glm::vec2(0.0f));
        EXPECT_EQ(w.GetUserData(stale.shape), 0u);
        EXPECT_TRUE(w.GetBody(stale.shape).IsNull());
        EXPECT_TRUE(w.CreateCircle(stale.body, {}, {}).IsNull());
        w.SetTransform(stale.body, {9.0f, 9.0f}, 0.0f);
        w.SetUserData(stale.shape, 99);
        w.DestroyShape(stale.shape);
        w.DestroyBody(stale.body);

        EXPECT_TRUE(w.IsValid(live.body));
        EXPECT_TRUE(w.IsValid(live.shape));
        EXPECT_EQ(w.GetPosition(live.body), glm::vec2(1.0f, 2.0f));
        EXPECT_EQ(w.GetUserData(live.shape), 7u);
        EXPECT_EQ(w.GetBody(live.shape), live.body);
        EXPECT_EQ(w.Stats().shapes, 1);
    }
}

TEST(WorldIds, NullIdsHaveNoWorld) {
    World w;
    EXPECT_EQ(World::Of(BodyId{}), nullptr);
    EXPECT_EQ(World::Of(ShapeId{}), nullptr);
}

TEST(WorldIds, OneWorldTooManyIsRefusedAndItsPlaceComesBack) {
    std::vector<std::unique_ptr<World>> worlds;
    while (static_cast<int>(worlds.size()) < kMaxWorlds)
        worlds.push_back(std::make_unique<World>());
    EXPECT_THROW(World{}, std::length_error);
    worlds.pop_back();
    World again;
    EXPECT_TRUE(again.IsValid(again.CreateBody({})));
}

}  // namespace
}  // namespace engine::physics2d::test
