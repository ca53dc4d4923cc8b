// Motion over fixed steps: gravity, forces against impulses, kinematic bodies, and the
// fixed-step accumulator.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/physics2d/Scene2D.h"

namespace engine::physics2d::test {
namespace {

// Box2D integrates velocity first, then position, in s substeps of h = dt / s each: after n
// steps, k = s n substeps, y = y0 + g * scale * h^2 * k (k + 1) / 2.
double FallAfter(int steps, int subSteps, float gravityScale) {
    // For 60 steps of 4 substeps, h is 1/240 and k is 240, so the fall is 9.81 * 240 * 241 / (2 *
    // 240 * 240), about 4.925 m. The exact parabola would give 4.905 m.
    const double h = kDt / subSteps, k = static_cast<double>(steps) * subSteps;
    return 9.81 * gravityScale * h * h * k * (k + 1) / 2;
}

TEST(Step, FallingBodyFollowsSemiImplicitEuler) {
    struct Case {
        float gravityScale;
        int steps;
        int subSteps;
    };
    // Over 60 steps at scale 1, the fall is about 4.987 m with 1 substep, 4.925 m with 4 and 4.915
    // m with 8. These differ by far more than the 1e-3 tolerance, so a wrong substep count is
    // noticed.
    for (const Case c : {Case{1.0f, 60, 4}, Case{2.0f, 30, 4}, Case{0.0f, 60, 4}, Case{1.0f, 1, 4},
                         Case{1.0f, 60, 1}, Case{1.0f, 60, 8}}) {
        World w({.subSteps = c.subSteps});
        const BodyId b = AddDroplet(w, {0.0f, 100.0f});
        w.SetGravityScale(b, c.gravityScale);
        StepN(w, c.steps);
        const float n = static_cast<float>(c.steps);
        const float expected =
            100.0f - static_cast<float>(FallAfter(c.steps, c.subSteps, c.gravityScale));
        EXPECT_NEAR(w.GetPosition(b).y, expected, 1e-3f)
            << "scale " << c.gravityScale << " substeps " << c.subSteps;
        // Speed grows by g * scale * dt in each step however finely the step is divided, so the
        // substep count does not appear here.
        EXPECT_NEAR(w.GetLinearVelocity(b).y, -9.81f * c.gravityScale * kDt * n, 1e-3f);
        EXPECT_FLOAT_EQ(w.GetPosition(b).x, 0.0f);
    }
}

TEST(Step, ForceActsOverTheNextStepOnlyWhileAnImpulseActsAtOnce) {
    // Without gravity, the push and the kick are the only things that change a velocity, and 10 m
    // between the droplets keeps them from touching.
    World w({.gravity = {0.0f, 0.0f}});
    const BodyId pushed = AddDroplet(w, {0.0f, 0.0f}, 0.5f);
    const BodyId kicked = AddDroplet(w, {0.0f, 10.0f}, 0.5f);
    const float mass = w.GetMass(pushed);
    ASSERT_NEAR(mass, std::numbers::pi_v<float> * 0.25f, 1e-4f);  // density 1, r = 0.5

    w.ApplyForce(pushed, {0.0f, -6.0f});
    // With a mass of about 0.785, the impulse gives 6 / 0.785 = 7.64 m/s at once. The equal force
    // acts for only 1/60 s and gives 0.127 m/s.
    w.ApplyLinearImpulse(kicked, {0.0f, -6.0f});
    EXPECT_FLOAT_EQ(w.GetLinearVelocity(pushed).y, 0.0f);  // nothing until a step runs
    EXPECT_NEAR(w.GetLinearVelocity(kicked).y, -6.0f / mass, 1e-4f);

    EXPECT_EQ(w.Advance(0.0f), 0);  // a paused frame keeps the force for later
    w.Step(kDt);
    EXPECT_NEAR(w.GetLinearVelocity(pushed).y, -6.0f / mass * kDt, 1e-5f);
    EXPECT_NEAR(w.GetLinearVelocity(kicked).y, -6.0f / mass, 1e-4f);

    w.Step(kDt);  // the force was used up by the first step
    EXPECT_NEAR(w.GetLinearVelocity(pushed).y, -6.0f / mass * kDt, 1e-5f);
}

TEST(Step, KinematicBodyMovesByItsVelocityAndIgnoresGravity) {
    World w;
    const BodyId k = w.CreateBody({.type = BodyType::Kinematic,
                                   .position = {0.0f, 5.0f},
                                   .linearVelocity = {2.0f, 0.0f},
                                   .angularVelocity = 1.0f});
    w.CreateBox(k, {}, {.halfExtents = {1.0f, 0.1f}});
    // Sixty steps make one second, so the body moves 2 m and turns 1 radian while its height stays
    // at 5.
    StepN(w, 60);
    EXPECT_NEAR(w.GetPosition(k).x, 2.0f, 1e-4f);
    EXPECT_NEAR(w.GetPosition(k).y, 5.0f, 1e-6f);
    EXPECT_NEAR(w.GetAngle(k), 1.0f, 1e-4f);
}

TEST(Step, KinematicPaddlePushesADropletAside) {
    World w({.gravity = {0.0f, 0.0f}});
    const BodyId paddle =
        w.CreateBody({.type = BodyType::Kinematic, .linearVelocity = {3.0f, 0.0f}});
    w.CreateBox(paddle, {}, {.halfExtents = {0.2f, 1.0f}});
    const BodyId drop = AddDroplet(w, {1.0f, 0.0f});
    StepN(w, 60);
    // The paddle's right face starts at x = 0.2 and ends near 3.2. The droplet's centre must be
    // ahead of that face; had the paddle passed through it, it would still be at 1.
    EXPECT_GT(w.GetPosition(drop).x, w.GetPosition(paddle).x + 0.2f);
}

TEST(Step, TeleportWakesASleeperThatThenFallsBack) {
    World w;
    ShapeId ground;
    AddStaticBox(w, {0.0f, -0.5f}, {10.0f, 0.5f}, {}, &ground);
    const BodyId b = AddDroplet(w, {0.0f, 0.25f});
    StepN(w, 120);
    // The body must really be asleep here, or the wake check after the teleport would prove
    // nothing.
    ASSERT_FALSE(w.IsAwake(b));
    w.SetTransform(b, {3.0f, 4.0f}, 0.5f);
    EXPECT_TRUE(w.IsAwake(b));
    EXPECT_EQ(w.GetPosition(b), glm::vec2(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(w.GetAngle(b), 0.5f);
    // The drop of 3.75 m takes about 0.9 s, so two seconds are enough to land and settle.
    StepN(w, 120);
    EXPECT_NEAR(w.GetPosition(b).y, 0.25f, 0.02f);  // it fell back onto the ground
}

// The lists frames and steps run in parallel and must have the same length, since the test uses
// one index for both.
struct AccumulatorCase {
    float fixedDt;
    int maxSteps;
    std::vector<float> frames;
    std::vector<int> steps;  // expected per frame
    float remainder;         // s, after the last frame
};

TEST(Step, AccumulatorRunsTheDueStepsAndKeepsTheRest) {
    // The 0.01 s frames show the carry: 0.01 is too short for a step, 0.02 gives one and leaves
    // 0.0033, and the third frame brings the rest to 0.0133. With 0.07 s, four steps leave 0.0033,
    // and adding 0.02 makes one more step due. In the first row 0.05f is a hair less than three
    // times 1.0f / 60, so getting 3 depends on rounding being allowed for.
    const std::vector<AccumulatorCase> cases = {
        {1.0f / 60, 4, {0.05f}, {3}, 0.0f},
        {1.0f / 60, 4, {1.0f / 60, 1.0f / 60, 1.0f / 60}, {1, 1, 1}, 0.0f},
        {1.0f / 60, 4, {0.01f, 0.01f, 0.01f}, {0, 1, 0}, 0.03f - 1.0f / 60},
        {1.0f / 60, 4, {0.0f, 0.0f}, {0, 0}, 0.0f},  // time scale 0 holds physics
        {1.0f / 60, 4, {1.0f}, {4}, 0.0f},           // a long hitch: capped, backlog dropped
        {1.0f / 60, 4, {0.07f, 0.02f}, {4, 1}, 0.07f + 0.02f - 5.0f / 60},
        {1.0f / 120, 8, {1.0f / 60}, {2}, 0.0f},
        {0.02f, 4, {0.05f, 0.05f}, {2, 3}, 0.0f},
    };
    for (const AccumulatorCase& c : cases) {
        World w;
        w.SetFixedDt(c.fixedDt);
        w.SetMaxStepsPerFrame(c.maxSteps);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(w.TakeDueSteps(c.frames[i]), c.steps[i])
                << "fixed " << c.fixedDt << " frame " << i;
        }
        EXPECT_NEAR(w.AccumulatedTime(), c.remainder, 1e-5f) << "fixed " << c.fixedDt;
        // Less than one step may remain after the last frame, even when the step cap was reached
        // and the backlog dropped.
        EXPECT_LT(w.AccumulatedTime(), c.fixedDt);
    }
}

TEST(Step, AdvanceStepsTheWorldAndCallsBackAfterEachStep) {
    World w;
    const BodyId b = AddDroplet(w, {0.0f, 100.0f});
    std::vector<float> heights;
    EXPECT_EQ(w.Advance(0.05f, [&] { heights.push_back(w.GetPosition(b).y); }), 3);
    // The checks below index three entries, so a wrong number of callbacks has to end the test
    // here.
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_GT(heights[0], heights[1]);
    EXPECT_GT(heights[1], heights[2]);
    // The last callback must see the state after the third step. With 4 substeps the fall is
    // 0.0133 m by then and 0.0061 m one step earlier, so a callback made before its step would
    // fail.
    EXPECT_NEAR(heights[2], 100.0f - FallAfter(3, w.SubSteps(), 1.0f), 1e-4f);
}

}  // namespace
}  // namespace engine::physics2d::test
