// Free fall, landing, ballistic flight, gravity changes and the fixed-step accumulator.
#include <cmath>

#include "tests/physics3d/WorldFixture.h"

namespace engine::physics3d::testing {
namespace {

using Physics3DWorld = WorldTest;

// Distance a body falls from rest in n steps of dt under g with Bullet's integrator
// (velocity first, then position): g dt^2 n(n+1)/2.
float SteppedFall(float g, int n, float dt) {
    return g * dt * dt * n * (n + 1) / 2.0f;
}

TEST_F(Physics3DWorld, BallDroppedTenMetresLandsAfterFreeFallTimeAndRests) {
    MakeFloor(0.0f);
    const Ball ball = MakeBall({0.0f, 10.5f, 0.0f});  // its bottom 10 m above the floor

    float landedAt = -1.0f;
    for (int i = 1; i <= 300 && landedAt < 0.0f; ++i) {
        Step(world, kDt);
        if (GetLinearVelocity(ball.body).y > -0.5f && i > 10) landedAt = i * kDt;
    }
    const float expected = std::sqrt(2.0f * 10.0f / 9.81f);  // 1.428 s
    EXPECT_NEAR(landedAt, expected, 2.5f * kDt);

    EXPECT_TRUE(StepUntilAsleep(ball.body));
    EXPECT_NEAR(GetPosition(ball.body).y, 0.5f, 0.02f);
}

TEST_F(Physics3DWorld, LaunchWithFiveTenUnderTenGravityLandsTenMetresAwayAfterTwoSeconds) {
    SetGravity(world, {0.0f, -10.0f, 0.0f});
    BodyDef def;
    def.linearVelocity = {5.0f, 10.0f, 0.0f};
    def.linearDamping = 0.0f;
    def.angularDamping = 0.0f;
    const BodyId body = CreateBody(world, def);

    StepFor(1.0f);
    EXPECT_NEAR(GetPosition(body).x, 5.0f, 1e-3f);
    EXPECT_NEAR(GetPosition(body).y, 5.0f, 0.1f);  // the apex
    StepFor(1.0f);
    const glm::vec3 p = GetPosition(body);
    EXPECT_NEAR(p.x, 10.0f, 1e-3f);
    // The stepped parabola lands g dt t / 2 = 1/6 m low; the exact one at 0.
    EXPECT_NEAR(p.y, 0.0f, 0.2f);
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);
    EXPECT_NEAR(GetLinearVelocity(body).y, -10.0f, 1e-3f);
}

TEST_F(Physics3DWorld, GravityChangeMovesBodiesAlreadyThere) {
    struct Case {
        glm::vec3 gravity;
    };
    const Case cases[] = {
        {{0.0f, -10.0f, 0.0f}}, {{3.0f, 0.0f, 0.0f}}, {{0.0f, 0.0f, 0.0f}}, {{0.0f, 4.0f, -2.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "gravity " << c.gravity.x << "," << c.gravity.y << "," << c.gravity.z);
        BodyDef def;
        def.position = {0.0f, 100.0f, 0.0f};
        def.allowSleep = false;
        const BodyId body = CreateBody(world, def);
        SetGravity(world, c.gravity);
        EXPECT_EQ(GetGravity(world), c.gravity);
        const int steps = StepFor(1.0f);
        const glm::vec3 moved = GetPosition(body) - def.position;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(moved[axis], SteppedFall(c.gravity[axis], steps, kDt), 1e-3f);
        }
        DestroyBody(body);
        SetGravity(world, {0.0f, -9.81f, 0.0f});
    }
}

TEST_F(Physics3DWorld, GravityChangeWakesASleepingBody) {
    MakeFloor(0.0f);
    const Ball ball = MakeBall({0.0f, 0.5f, 0.0f});
    ASSERT_TRUE(StepUntilAsleep(ball.body));

    SetGravity(world, {0.0f, 9.81f, 0.0f});
    EXPECT_FALSE(IsSleeping(ball.body));
    StepFor(1.0f);
    EXPECT_GT(GetPosition(ball.body).y, 4.0f);
}

TEST_F(Physics3DWorld, AdvanceTakesTheFixedStepsThatAreDue) {
    struct Case {
        float frameDt;
        int frames;
        int expectedSteps;
    };
    const Case cases[] = {
        {1.0f / 60.0f, 60, 60},  // one step a frame, even with rounding in the frame time
        {1.0f / 120.0f, 4, 2},   // every other frame
        {1.0f / 30.0f, 3, 6},    // two a frame
        {0.0f, 5, 0},            // time scale 0 holds physics
        {-1.0f, 2, 0},           // a clock going back does not step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frameDt " << c.frameDt);
        const WorldId w = CreateWorld();
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) steps += Advance(w, c.frameDt);
        EXPECT_EQ(steps, c.expectedSteps);
        DestroyWorld(w);
    }
}

TEST_F(Physics3DWorld, AdvanceAfterAStallStepsAtMostTheCapAndDropsTheBacklog) {
    EXPECT_EQ(Advance(world, 0.5f), def.maxStepsPerAdvance);
    EXPECT_EQ(Advance(world, kDt), 1);
}

TEST_F(Physics3DWorld, DestroyedIdsStopBeingValid) {
    const Ball ball = MakeBall({0.0f, 1.0f, 0.0f});
    DestroyBody(ball.body);
    EXPECT_FALSE(IsValid(ball.body));
    EXPECT_FALSE(IsValid(ball.collider));

    const Ball next = MakeBall({0.0f, 1.0f, 0.0f});  // reuses the slot
    EXPECT_FALSE(next.body == ball.body);
    EXPECT_FALSE(IsValid(ball.body));
    EXPECT_TRUE(IsValid(next.body));

    const WorldId other = CreateWorld();
    DestroyWorld(other);
    EXPECT_FALSE(IsValid(other));
    EXPECT_FALSE(IsValid(WorldId{}));
}

}  // namespace
}  // namespace engine::physics3d::testing
