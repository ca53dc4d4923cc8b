// Ids, bounds and overlap queries.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "tests/physics2d/Scene2D.h"

namespace engine::physics2d::test {
namespace {

// Every kind of call is made with an id whose slot now belongs to a new body or shape. Reads must
// give defaults and writes must do nothing, and the new pair is checked afterwards to show it was
// left alone.
TEST(Ids, StaleIdsAreIgnoredEvenWhenTheSlotIsReused) {
    World w;
    ShapeId oldShape;
    const BodyId old = AddDroplet(w, {1.0f, 2.0f}, 0.25f, {.userData = 5}, &oldShape);
    w.SetUserData(old, 42);
    w.DestroyBody(old);
    EXPECT_FALSE(w.IsValid(old));
    EXPECT_FALSE(w.IsValid(oldShape));
    ShapeId newShape;
    const BodyId reused = AddDroplet(w, {3.0f, 4.0f}, 0.25f, {}, &newShape);
    EXPECT_EQ(reused.index1, old.index1);  // same slot, new generation
    EXPECT_NE(reused, old);
    EXPECT_NE(newShape, oldShape);
    // The old body held 42 and the old shape 5, so a 0 shows that stale ids read a default and not
    // what the slot once stored.
    EXPECT_EQ(w.GetUserData(old), 0u);
    EXPECT_EQ(w.GetUserData(oldShape), 0u);
    EXPECT_EQ(w.GetPosition(old), glm::vec2(0.0f));
    w.SetTransform(old, {9.0f, 9.0f}, 0.0f);  // must not move the new body
    // Destroying again through stale ids must not free the slot's new owners, which a lookup by
    // index alone would do.
    w.DestroyBody(old);
    w.DestroyShape(oldShape);
    EXPECT_TRUE(w.IsValid(reused));
    EXPECT_TRUE(w.IsValid(newShape));
    EXPECT_EQ(w.GetPosition(reused), glm::vec2(3.0f, 4.0f));
    EXPECT_EQ(w.GetBody(newShape), reused);
    // A shape cannot be added to a dead body. The shape count of 1 below confirms that nothing was
    // left behind.
    EXPECT_TRUE(w.CreateCircle(old, {}, {}).IsNull());
    EXPECT_FALSE(w.IsValid(BodyId{}));
    EXPECT_EQ(w.Stats().bodies, 1);
    EXPECT_EQ(w.Stats().shapes, 1);
}

TEST(Query, BoundsOfShapesInWorldSpace) {
    World w;
    ShapeId circle, box;
    AddDroplet(w, {1.0f, 2.0f}, 0.5f, {}, &circle);
    const BodyId b = w.CreateBody({.position = {-3.0f, 0.0f}, .angle = 1.5707964f});
    box = w.CreateBox(b, {}, {.halfExtents = {2.0f, 0.5f}, .center = {1.0f, 0.0f}});
    // A circle's bounds are just centre plus and minus radius, hence the much tighter tolerance
    // than for the box.
    const AABB c = w.GetAABB(circle);
    EXPECT_NEAR(c.lower.x, 0.5f, 1e-5f);
    EXPECT_NEAR(c.lower.y, 1.5f, 1e-5f);
    EXPECT_NEAR(c.upper.x, 1.5f, 1e-5f);
    EXPECT_NEAR(c.upper.y, 2.5f, 1e-5f);
    // Turned a quarter: the box's long side runs along y, its centre at (-3, 1). Bounds
    // include Box2D's 1 cm polygon skin.
    const AABB r = w.GetAABB(box);
    // The half extents swap with the quarter turn: x is -3 plus or minus 0.5 and y is 1 plus or
    // minus 2. The tolerance of 0.011 leaves room for the skin.
    EXPECT_NEAR(r.lower.x, -3.5f, 0.011f);
    EXPECT_NEAR(r.upper.x, -2.5f, 0.011f);
    EXPECT_NEAR(r.lower.y, -1.0f, 0.011f);
    EXPECT_NEAR(r.upper.y, 3.0f, 0.011f);
}

TEST(Query, OverlapPointHonoursLayersAndSwitches) {
    World w;
    ShapeId near, far;
    AddStaticBox(w, {0.0f, 0.0f}, {1.0f, 1.0f}, {.layer = 2}, &near);
    AddStaticBox(w, {5.0f, 0.0f}, {1.0f, 1.0f}, {.isSensor = true, .layer = 3}, &far);
    // The chain runs at y = 0.5 straight through two of the points queried below, so it would show
    // up if edges could be hit by a point.
    w.CreateEdgeChain(w.CreateBody({}), {}, std::vector<glm::vec2>{{-10.0f, 0.5f}, {10.0f, 0.5f}});
    EXPECT_EQ(w.OverlapPoint({0.5f, 0.5f}), near);
    EXPECT_EQ(w.OverlapPoint({5.0f, 0.0f}), far);  // sensors count
    // The mask has one bit per layer: 1 << 2 picks layer 2 and so leaves out the sensor on layer
    // 3.
    EXPECT_TRUE(w.OverlapPoint({5.0f, 0.0f}, 1u << 2).IsNull());
    EXPECT_EQ(w.OverlapPoint({0.5f, 0.5f}, 1u << 2), near);
    EXPECT_TRUE(w.OverlapPoint({2.5f, 0.5f}).IsNull());  // only on the edge: edges hold no area
    w.SetEnabled(near, false);
    EXPECT_TRUE(w.OverlapPoint({0.5f, 0.5f}).IsNull());
}

TEST(Query, OverlapAABBReportsAShapeOfManyPiecesOnce) {
    World w;
    const std::vector<glm::vec2> comb = {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1},
                                         {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const PolygonResult r = w.CreatePolygon(w.CreateBody({}), {}, comb);
    // Reporting the comb once only means something if it really was cut into several pieces.
    ASSERT_GT(r.pieces, 2);
    ShapeId drop;
    // The droplet covers x 2.25 to 2.75 and y 4.75 to 5.25. The first box stops at y = 3, below
    // it, the second reaches y = 6, and the last starts at x = 2.8, 0.05 to its right.
    AddDroplet(w, {2.5f, 5.0f}, 0.25f, {}, &drop);
    std::vector<ShapeId> found;
    EXPECT_EQ(w.OverlapAABB({{-1.0f, -1.0f}, {6.0f, 3.0f}}, found), 1);
    EXPECT_EQ(found, std::vector<ShapeId>{r.shape});
    EXPECT_EQ(w.OverlapAABB({{-1.0f, -1.0f}, {6.0f, 6.0f}}, found), 2);
    // The tree keeps enlarged bounds; a box just off the droplet must not report it.
    EXPECT_EQ(w.OverlapAABB({{2.8f, 4.0f}, {3.0f, 6.0f}}, found), 0);
}

TEST(Query, StatsCountAwakeBodiesUntilThePileSleeps) {
    World w;
    AddStaticBox(w, {0.0f, -0.5f}, {5.0f, 0.5f});
    std::vector<BodyId> drops;
    for (int i = 0; i < 5; ++i) drops.push_back(AddDroplet(w, {-2.0f + i, 0.3f}));
    EXPECT_EQ(w.Stats().bodies, 6);
    EXPECT_EQ(w.Stats().awakeBodies, 5);
    EXPECT_EQ(w.Stats().steppedBodies, 5);
    StepN(w, 120);
    EXPECT_EQ(w.Stats().awakeBodies, 0);
    EXPECT_EQ(w.Stats().steppedBodies, 5);  // asleep, still in the world's step
    EXPECT_EQ(w.Stats().contacts, 5);
    w.SetAllowSleeping(false);
    StepN(w, 1);
    EXPECT_EQ(w.Stats().awakeBodies, 5);
    // Neither a disabled body nor one made static is stepped; a kinematic one is.
    w.SetEnabled(drops[0], false);
    w.SetType(drops[1], BodyType::Static);
    w.SetType(drops[2], BodyType::Kinematic);
    EXPECT_EQ(w.Stats().steppedBodies, 3);
    w.DestroyBody(drops[3]);
    EXPECT_EQ(w.Stats().steppedBodies, 2);
}

// The stepped-bodies count is kept as bodies change, not found by a walk: after every change
// of a sequence it must equal a walk over the bodies made so far, whatever order changes come
// in (a switched-off body destroyed, a type changed while switched off, a switch repeated).
TEST(Query, SteppedBodiesFollowEveryChangeOfABody) {
    World w;
    std::vector<BodyId> b;
    auto walk = [&] {
        int n = 0;
        for (BodyId id : b)
            if (w.IsValid(id) && w.IsEnabled(id) && w.GetType(id) != BodyType::Static) ++n;
        return n;
    };
    auto make = [&](BodyType type, bool enabled) {
        return [&w, &b, type, enabled] {
            const float y = 2.0f * static_cast<float>(b.size());
            const BodyId id =
                w.CreateBody({.type = type, .position = {0.0f, y}, .enabled = enabled});
            w.CreateCircle(id, {}, {.radius = 0.25f});
            b.push_back(id);
        };
    };
    auto enable = [&](std::size_t i, bool on) {
        return [&w, &b, i, on] { w.SetEnabled(b[i], on); };
    };
    auto type = [&](std::size_t i, BodyType t) { return [&w, &b, i, t] { w.SetType(b[i], t); }; };
    auto destroy = [&](std::size_t i) { return [&w, &b, i] { w.DestroyBody(b[i]); }; };
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"0: dynamic made", make(BodyType::Dynamic, true)},
        {"1: static made", make(BodyType::Static, true)},
        {"2: kinematic made", make(BodyType::Kinematic, true)},
        {"3: dynamic made switched off", make(BodyType::Dynamic, false)},
        {"0 settles into still water (switched off)", enable(0, false)},
        {"0 switched off again", enable(0, false)},
        {"0 released from still water (on again)", enable(0, true)},
        {"0 on again twice", enable(0, true)},
        {"3 made static while off", type(3, BodyType::Static)},
        {"3 switched on", enable(3, true)},
        {"3 made dynamic", type(3, BodyType::Dynamic)},
        {"1 made kinematic", type(1, BodyType::Kinematic)},
        {"2 made static", type(2, BodyType::Static)},
        {"3 switched off", enable(3, false)},
        {"3 destroyed while off", destroy(3)},
        {"0 destroyed while stepped", destroy(0)},
        {"0 destroyed twice", destroy(0)},
        {"2 destroyed while static", destroy(2)},
        {"0's stale id switched on", enable(0, true)},
        {"4: dynamic made in a freed slot", make(BodyType::Dynamic, true)},
    };
    for (const auto& [what, change] : cases) {
        change();
        EXPECT_EQ(w.Stats().steppedBodies, walk()) << what;
        StepN(w, 1);  // a step between changes moves nothing in the count
        EXPECT_EQ(w.Stats().steppedBodies, walk()) << what << ", after a step";
    }
    EXPECT_EQ(walk(), 2);  // 1 (kinematic) and 4
}

}  // namespace
}  // namespace engine::physics2d::test
