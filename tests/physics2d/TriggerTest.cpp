// Trigger enters and exits: delivered after the step, once per pair, and balanced when
// shapes go away, so that a counter of enters minus exits stays right.
#include <gtest/gtest.h>

#include <functional>

#include "tests/physics2d/Scene2D.h"

namespace engine::physics2d::test {
namespace {

TEST(Trigger, EntersAndExitsArriveAfterTheirStepInOrder) {
    World w;
    const ShapeId upper = AddSensor(w, {0.0f, 5.0f}, {1.0f, 0.5f}, 1);
    const ShapeId lower = AddSensor(w, {0.0f, 2.0f}, {1.0f, 0.5f}, 2);
    ShapeId drop;
    AddDroplet(w, {0.0f, 8.0f}, 0.1f, {.userData = 7}, &drop);
    EXPECT_TRUE(w.TriggerEvents().empty());

    struct Seen {
        std::uint64_t sensor;
        TriggerPhase phase;
        int step;
    };
    std::vector<Seen> seen;
    for (int step = 0; step < 120; ++step) {
        w.Step(kDt);
        for (const TriggerEvent& e : w.TriggerEvents()) {
            EXPECT_EQ(e.other, drop);
            EXPECT_EQ(e.otherUserData, 7u);
            EXPECT_EQ(e.sensor == upper ? 1u : e.sensor == lower ? 2u : 0u, e.sensorUserData);
            seen.push_back({e.sensorUserData, e.phase, step});
        }
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].sensor, 1u);
    EXPECT_EQ(seen[0].phase, TriggerPhase::Enter);
    EXPECT_EQ(seen[1].sensor, 1u);
    EXPECT_EQ(seen[1].phase, TriggerPhase::Exit);
    EXPECT_EQ(seen[2].sensor, 2u);
    EXPECT_EQ(seen[2].phase, TriggerPhase::Enter);
    EXPECT_EQ(seen[3].sensor, 2u);
    EXPECT_EQ(seen[3].phase, TriggerPhase::Exit);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1].step, seen[i].step);
}

TEST(Trigger, ConcaveSensorReportsOneEnterAndOneExitPerVisitor) {
    World w({.gravity = {0.0f, 0.0f}});
    // An L cut into several convex pieces; both droplets cross the joins between them.
    const std::vector<glm::vec2> ell = {{-2, -1}, {2, -1}, {2, 0}, {0, 0}, {0, 2}, {-2, 2}};
    const PolygonResult gate = w.CreatePolygon(w.CreateBody({}), {.isSensor = true}, ell);
    ASSERT_EQ(gate.fit, PolygonFit::Decomposed);
    ASSERT_GT(gate.pieces, 1);
    ShapeId across, down;
    w.SetLinearVelocity(AddDroplet(w, {-4.0f, -0.5f}, 0.1f, {}, &across), {3.0f, 0.0f});
    w.SetLinearVelocity(AddDroplet(w, {-1.0f, 4.0f}, 0.1f, {}, &down), {0.0f, -3.0f});
    TriggerTally acrossTally, downTally;
    for (int i = 0; i < 180; ++i) {
        w.Step(kDt);
        for (const TriggerEvent& e : w.TriggerEvents()) {
            TriggerTally& t = e.other == across ? acrossTally : downTally;
            (e.phase == TriggerPhase::Enter ? t.enters : t.exits)++;
        }
    }
    EXPECT_EQ(acrossTally.enters, 1);
    EXPECT_EQ(acrossTally.exits, 1);
    EXPECT_EQ(downTally.enters, 1);
    EXPECT_EQ(downTally.exits, 1);
}

// A walled container whose trigger holds ten settled, sleeping droplets: the level-end
// counter's situation.
class Container : public ::testing::Test {
  protected:
    static constexpr int kStaticBodies = 4;  // ground, two walls, sensor

    void SetUp() override {
        AddStaticBox(w, {0.0f, -0.5f}, {3.5f, 0.5f});
        AddStaticBox(w, {-3.25f, 2.5f}, {0.25f, 2.5f});
        AddStaticBox(w, {3.25f, 2.5f}, {0.25f, 2.5f});
        sensor = AddSensor(w, {0.0f, 2.0f}, {3.0f, 2.0f});
        sensorBody = w.GetBody(sensor);
        for (int i = 0; i < 10; ++i) {
            ShapeId s;
            drops.push_back(AddDroplet(w, {-2.25f + 0.5f * i, 0.3f}, 0.25f, {}, &s));
            dropShapes.push_back(s);
            w.SetDamping(drops.back(), 0.0f, 2.0f);  // circles on a floor roll on for ever
        }
        Run(180);
        ASSERT_EQ(tally.Inside(), 10);
        ASSERT_EQ(w.Stats().awakeBodies, 0);
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            w.Step(kDt);
            tally.Add(w, sensor);
        }
    }
    int DynamicBodies() const { return w.Stats().bodies - kStaticBodies; }

    World w;
    ShapeId sensor;
    BodyId sensorBody;
    std::vector<BodyId> drops;
    std::vector<ShapeId> dropShapes;
    TriggerTally tally;
};

TEST_F(Container, RemovingAVisitorOrTheSensorKeepsTheCountRight) {
    struct Case {
        const char* name;
        std::function<void()> act;
        int insideAfter;
    };
    // Applied in turn; each starts from a settled, sleeping pile.
    const std::vector<Case> cases = {
        {"destroy a droplet", [&] { w.DestroyBody(drops[0]); }, 9},
        {"disable a droplet", [&] { w.SetEnabled(drops[1], false); }, 8},
        {"disable a droplet's shape",
         [&] {
             w.SetGravityScale(drops[2], 0.0f);  // or it would fall through the floor
             w.SetEnabled(dropShapes[2], false);
         },
         7},
        {"destroy a droplet's shape",
         [&] {
             w.SetGravityScale(drops[3], 0.0f);
             w.DestroyShape(dropShapes[3]);
         },
         6},
        {"re-enable the droplet", [&] { w.SetEnabled(drops[1], true); }, 7},
        {"re-enable the shape", [&] { w.SetEnabled(dropShapes[2], true); }, 8},
        {"spawn one inside",
         [&] {
             w.SetDamping(AddDroplet(w, {-2.4f, 1.5f}), 0.0f, 2.0f);
         },
         9},
        {"disable the sensor", [&] { w.SetEnabled(sensor, false); }, 0},
        {"re-enable the sensor", [&] { w.SetEnabled(sensor, true); }, 9},
        {"disable the sensor's body", [&] { w.SetEnabled(sensorBody, false); }, 0},
        {"re-enable the sensor's body", [&] { w.SetEnabled(sensorBody, true); }, 9},
        {"destroy the sensor", [&] { w.DestroyBody(sensorBody); }, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.Stats().awakeBodies, 0) << c.name;
        const std::size_t before = w.TriggerEvents().size();
        c.act();
        EXPECT_EQ(w.TriggerEvents().size(), before) << c.name << ": events come after the step";
        Run(1);
        EXPECT_EQ(tally.Inside(), c.insideAfter) << c.name;
        Run(360);  // nothing trickles in later, and the pile sleeps again
        EXPECT_EQ(tally.Inside(), c.insideAfter) << c.name;
    }
}

TEST_F(Container, CallbacksMayDestroyAndCreateBodiesWhileReadingEvents) {
    // Each droplet entering is destroyed and replaced by two new ones above the container,
    // until 40 have been made; the loop runs over the delivered events while it does so. The
    // new ones appear side by side, apart: Box2D pushes overlapping bodies apart at up to
    // 3 m/s, which could throw one over a wall.
    AddDroplet(w, {0.0f, 6.0f}, 0.2f);
    int made = 0;
    for (int frame = 0; frame < 600; ++frame) {
        w.Advance(kDt, [&] {
            tally.Add(w, sensor);
            for (const TriggerEvent& e : w.TriggerEvents()) {
                if (e.phase != TriggerPhase::Enter || made >= 40) continue;
                w.DestroyBody(w.GetBody(e.other));
                for (int k = 0; k < 2; ++k, ++made) {
                    AddDroplet(w, {-2.4f + 0.6f * static_cast<float>(made % 9), 6.0f + 0.5f * k},
                               0.2f);
                }
            }
        });
    }
    EXPECT_EQ(made, 40);
    EXPECT_EQ(tally.Inside(), DynamicBodies());
}

// Box2D 3.1.1's own sensors lost a visitor whose centre lay less than 0.5 mm outside the
// sensor, while it overlapped by nearly its radius; the engine's triggers must not.
TEST(Trigger, AVisitorJustOutsideTheEdgeStaysInside) {
    for (float gap : {0.0f, 0.0001f, 0.0003f, 0.0005f, 0.001f}) {
        World w({.gravity = {0.0f, 0.0f}});
        const ShapeId sensor = AddSensor(w, {0.0f, 0.0f}, {1.0f, 1.0f});
        const BodyId drop = AddDroplet(w, {1.0f + gap, 0.0f}, 0.1f);
        TriggerTally tally;
        for (int i = 0; i < 30; ++i) {
            w.Step(kDt);
            tally.Add(w, sensor);
            w.SetTransform(drop, {1.0f + gap, 0.0f}, 0.0f);  // held there, awake
        }
        EXPECT_EQ(tally.enters, 1) << "gap " << gap;
        EXPECT_EQ(tally.exits, 0) << "gap " << gap;
    }
}

// Which pairs report: as in every version of the engine, only those with a dynamic body.
TEST(Trigger, OnlyPairsWithADynamicBodyReport) {
    struct Case {
        BodyType sensorBody, visitorBody;
        int enters;
    };
    for (const Case c : {Case{BodyType::Static, BodyType::Dynamic, 1},
                         Case{BodyType::Dynamic, BodyType::Static, 1},
                         Case{BodyType::Kinematic, BodyType::Dynamic, 1},
                         Case{BodyType::Static, BodyType::Kinematic, 0},
                         Case{BodyType::Kinematic, BodyType::Static, 0},
                         Case{BodyType::Static, BodyType::Static, 0}}) {
        World w({.gravity = {0.0f, 0.0f}});
        const BodyId sensorBody = w.CreateBody({.type = c.sensorBody, .position = {-3.0f, 0.0f}});
        const ShapeId sensor = w.CreateBox(sensorBody, {.isSensor = true}, {.halfExtents = {1, 1}});
        const BodyId visitor = w.CreateBody({.type = c.visitorBody, .position = {3.0f, 0.0f}});
        w.CreateBox(visitor, {}, {.halfExtents = {0.5f, 0.5f}});
        TriggerTally tally;
        // Moved through each other the way the game moves them, by teleport.
        for (int i = 0; i < 240; ++i) {
            const glm::vec2 at{3.0f - 0.05f * static_cast<float>(i), 0.0f};
            if (c.visitorBody == BodyType::Static)
                w.SetTransform(sensorBody, {-3.0f + 0.05f * static_cast<float>(i), 0.0f}, 0.0f);
            else
                w.SetTransform(visitor, at, 0.0f);
            w.Step(kDt);
            tally.Add(w, sensor);
        }
        EXPECT_EQ(tally.enters, c.enters)
            << "sensor body " << int(c.sensorBody) << " visitor " << int(c.visitorBody);
        EXPECT_EQ(tally.exits, c.enters);
    }
}

TEST(Trigger, AMovingSensorFindsSleepingBodiesAndLeavesThem) {
    World w;
    AddStaticBox(w, {0.0f, -0.5f}, {20.0f, 0.5f});
    std::vector<BodyId> drops;
    for (int i = 0; i < 8; ++i) drops.push_back(AddDroplet(w, {-3.5f + 1.0f * i, 0.25f}));
    StepN(w, 120);
    ASSERT_EQ(w.Stats().awakeBodies, 0);
    const BodyId gateBody = w.CreateBody({.position = {-10.0f, 0.5f}});
    const ShapeId gate = w.CreateBox(gateBody, {.isSensor = true}, {.halfExtents = {0.6f, 1.0f}});
    TriggerTally tally;
    int mostInside = 0;
    for (int i = 0; i <= 400; ++i) {  // a static gate swept across, as PingPongMover moves one
        w.SetTransform(gateBody, {-10.0f + 0.05f * static_cast<float>(i), 0.5f}, 0.0f);
        w.Step(kDt);
        tally.Add(w, gate);
        mostInside = std::max(mostInside, tally.Inside());
    }
    EXPECT_EQ(tally.enters, 8);
    EXPECT_EQ(tally.exits, 8);
    EXPECT_LE(mostInside, 2);
}

TEST(Trigger, LayerMatrixFiltersTriggers) {
    struct Case {
        int sensorLayer, dropLayer;
        bool blocked;
        int enters;
    };
    for (const Case c :
         {Case{3, 4, true, 0}, Case{3, 4, false, 1}, Case{3, 3, false, 1}, Case{5, 5, true, 0}}) {
        World w;
        if (c.blocked) w.SetLayersCollide(c.sensorLayer, c.dropLayer, false);
        ShapeId sensor;
        AddStaticBox(w, {0.0f, 2.0f}, {1.0f, 1.0f},
                     {.isSensor = true, .layer = std::uint8_t(c.sensorLayer)}, &sensor);
        AddDroplet(w, {0.0f, 5.0f}, 0.2f, {.layer = std::uint8_t(c.dropLayer)});
        TriggerTally tally;
        for (int i = 0; i < 90; ++i) {
            w.Step(kDt);
            tally.Add(w, sensor);
        }
        EXPECT_EQ(tally.enters, c.enters) << c.sensorLayer << " vs " << c.dropLayer;
        EXPECT_EQ(tally.exits, c.enters);
    }
}

}  // namespace
}  // namespace engine::physics2d::test
