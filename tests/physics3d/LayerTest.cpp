// Named layers and the layer collision matrix, also when things change at run time.
#include <string>

#include "tests/physics3d/WorldFixture.h"

namespace engine::physics3d::testing {
namespace {

using Physics3DLayers = WorldTest;

TEST_F(Physics3DLayers, NamesMapToStableIndicesPerWorld) {
    // A new world already has "Default" at index 0; a name not seen before takes the next free
    // index, and asking again gives the same one.
    EXPECT_EQ(LayerFromName(world, "Default"), 0);
    EXPECT_EQ(LayerFromName(world, "DeadAI"), 1);
    EXPECT_EQ(LayerFromName(world, "Props"), 2);
    EXPECT_EQ(LayerFromName(world, "DeadAI"), 1);
    EXPECT_EQ(LayerName(world, 1), "DeadAI");
    EXPECT_EQ(LayerName(world, 3), "");
    // An empty name is refused and uses up no index: the loop below still gets 3 for its first
    // name.
    EXPECT_EQ(LayerFromName(world, ""), -1);

    const WorldId other = CreateWorld();
    // "Props" is 2 in the first world but 1 here, since "DeadAI" was not asked for in this one.
    EXPECT_EQ(LayerFromName(other, "Props"), 1);
    DestroyWorld(other);

    for (int layer = 3; layer < kLayerCount; ++layer) {
        // Appending, not "L" + ...: GCC 12 raises a false -Wrestrict on that at -O2.
        std::string name = "L";
        name += std::to_string(layer);
        EXPECT_EQ(LayerFromName(world, name), layer);
    }
    // All 32 indices are taken now, so a new name gets -1, while names already known are still
    // found.
    EXPECT_EQ(LayerFromName(world, "OneTooMany"), -1);
    EXPECT_EQ(LayerFromName(world, "L31"), 31);
}

TEST_F(Physics3DLayers, MatrixDecidesWhetherABallLandsOnTheFloor) {
    const int dead = LayerFromName(world, "DeadAI");
    const int props = LayerFromName(world, "Props");
    SetLayerCollision(world, dead, 0, false);
    EXPECT_FALSE(GetLayerCollision(world, 0, dead));  // symmetric
    EXPECT_TRUE(GetLayerCollision(world, props, 0));
    // Turning off one pair leaves the others alone, including a layer's collision with itself.
    EXPECT_TRUE(GetLayerCollision(world, dead, dead));

    struct Case {
        int ballLayer;
        int floorLayer;
        bool lands;
    };
    const Case cases[] = {
        {0, 0, true}, {dead, 0, false}, {0, dead, false}, {props, 0, true}, {dead, dead, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ball " << c.ballLayer << " floor " << c.floorLayer);
        const ColliderId floor = MakeFloor(0.0f, c.floorLayer);
        const Ball ball = MakeBall({0.0f, 2.0f, 0.0f}, 0.5f, c.ballLayer);
        // A ball that lands falls 1.5 m in about 0.55 s and has time to settle; one that passes
        // through is some 11 m down by then.
        StepFor(1.5f);
        if (c.lands) {
            EXPECT_NEAR(GetPosition(ball.body).y, 0.5f, 0.02f);
        } else {
            EXPECT_LT(GetPosition(ball.body).y, -2.0f);
        }
        // Ball and floor both go, so that the next case meets only its own pair.
        DestroyBody(ball.body);
        DestroyCollider(floor);
    }
}

TEST_F(Physics3DLayers, RunTimeChangesReleaseABallRestingOnTheFloor) {
    const int dead = LayerFromName(world, "DeadAI");
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, which is why world, ball
        // and layer are handed in as arguments.
        void (*change)(WorldId world, ColliderId ball, int dead);
    };
    const Case cases[] = {
        {"ball moved to a layer the floor ignores",
         [](WorldId w, ColliderId ball, int d) {
             SetLayerCollision(w, d, 0, false);
             SetLayer(ball, d);
         }},
        {"matrix changed under the ball's layer",
         [](WorldId w, ColliderId, int d) { SetLayerCollision(w, d, 0, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both changes turn this pair off, so it is turned on again before each case; otherwise
        // the second ball would have no floor to rest on.
        SetLayerCollision(world, dead, 0, true);
        const ColliderId floor = MakeFloor(0.0f);
        // The first change moves the ball to the dead layer itself, so that ball starts on layer
        // 0. The second only edits the matrix, so its ball must be on the dead layer from the
        // start.
        const Ball ball =
            MakeBall({0.0f, 0.5f, 0.0f}, 0.5f, c.change == cases[0].change ? 0 : dead);
        // Asleep, the ball can only fall if the change wakes it as well as altering the filter.
        ASSERT_TRUE(StepUntilAsleep(ball.body));
        c.change(world, ball.collider, dead);
        StepFor(1.0f);
        EXPECT_LT(GetPosition(ball.body).y, -3.0f);
        DestroyBody(ball.body);
        DestroyCollider(floor);
    }
}

TEST_F(Physics3DLayers, EachColliderOfABodyKeepsItsOwnLayer) {
    // A ball with a second ball hanging 1 m below it on a layer the floor ignores: the
    // upper one lands, the lower one sinks into the floor unhindered.
    const int dead = LayerFromName(world, "DeadAI");
    SetLayerCollision(world, dead, 0, false);
    MakeFloor(0.0f);
    const Ball ball = MakeBall({0.0f, 3.0f, 0.0f});
    ColliderDef hanging;
    hanging.shape = ShapeType::Sphere;
    hanging.radius = 0.4f;
    // With the upper ball at rest at y = 0.5, the lower one is centred at -0.5 and spans -0.9 to
    // -0.1, wholly below the floor's surface.
    hanging.offset = {0.0f, -1.0f, 0.0f};
    hanging.layer = dead;
    const ColliderId lower = CreateCollider(ball.body, hanging);
    EXPECT_EQ(GetLayer(lower), dead);

    StepFor(3.0f);
    // Had the lower ball landed too, it would have propped the body up at 0.4 + 1 = 1.4 m.
    EXPECT_NEAR(GetPosition(ball.body).y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace engine::physics3d::testing
