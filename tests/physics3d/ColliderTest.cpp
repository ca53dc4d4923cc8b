// Collider shapes and placement, and switching colliders off at run time.
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "tests/physics3d/WorldFixture.h"

namespace engine::physics3d::testing {
namespace {

using Physics3DColliders = WorldTest;

// The height is the full length with both round caps included, so Capsule(0.5, 3) reaches 1.5 m
// either way from its centre and its straight part is 2 m long.
ColliderDef Capsule(float radius, float height) {
    ColliderDef def;
    def.shape = ShapeType::Capsule;
    def.radius = radius;
    def.height = height;
    return def;
}

// Casts with the default layer mask, up to 100 m. A miss gives -1, which no expected distance in
// the table comes near, so it shows up as a failed comparison instead of a read from an empty
// result.
float RayDistance(WorldId world, glm::vec3 origin, glm::vec3 direction) {
    const auto hit = Raycast(world, origin, direction, 100.0f);
    return hit ? hit->distance : -1.0f;
}

TEST_F(Physics3DColliders, ShapesHaveTheirAuthoredSizeAndPlacement) {
    // Static capsule, 3 m end to end along Y, at the origin.
    CreateStaticCollider(world, Capsule(0.5f, 3.0f));
    // Body capsule lying along X: rotated a quarter turn about Z, offset 10 m along +z.
    const BodyId body = CreateBody(world, BodyDef{.kinematic = true});
    ColliderDef lying = Capsule(0.5f, 3.0f);
    lying.offset = {0.0f, 0.0f, 10.0f};
    // The quarter turn takes the capsule's own Y axis onto X, so its ends lie at x = -1.5 and 1.5
    // while its side stays 0.5 m from the axis.
    lying.offsetRotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1));
    CreateCollider(body, lying);
    // Static box 1 x 2 x 3 m at z = 20, turned a quarter turn about Y.
    ColliderDef box;
    // The turn about Y swaps the x and z extents: the box then reaches 1.5 m along x and 0.5 m
    // along z. A ray from x = 10 meets it after 8.5 m, and one from z = 15 meets its face at z =
    // 19.5 after 4.5 m.
    box.halfExtents = {0.5f, 1.0f, 1.5f};
    CreateStaticCollider(world, box, {0.0f, 0.0f, 20.0f},
                         glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    // Body ball offset 1 m up from a body at z = 30.
    const BodyId carrier = CreateBody(world, BodyDef{.position = {0, 0, 30}, .kinematic = true});
    ColliderDef ball;
    ball.shape = ShapeType::Sphere;
    ball.radius = 0.25f;
    // The offset is in the body's frame and puts the top of the ball at y = 1.25, which is 8.75 m
    // below a ray starting at y = 10.
    ball.offset = {0.0f, 1.0f, 0.0f};
    CreateCollider(carrier, ball);

    struct Case {
        const char* name;
        glm::vec3 origin;
        glm::vec3 direction;
        float distance;
    };
    // The cap case checks the rounding. The capsule's straight part ends at x = 1, so x = 1.4 is
    // 0.4 m out on a cap of radius 0.5; the surface there is sqrt(0.25 - 0.16) = 0.3 m high and
    // the ray travels 9.7 m.
    const Case cases[] = {
        {"upright capsule top", {0, 10, 0}, {0, -1, 0}, 8.5f},
        {"upright capsule side", {10, 0, 0}, {-1, 0, 0}, 9.5f},
        {"lying capsule side", {0, 10, 10}, {0, -1, 0}, 9.5f},
        {"lying capsule end", {10, 0, 10}, {-1, 0, 0}, 8.5f},
        {"lying capsule cap", {1.4f, 10, 10}, {0, -1, 0}, 10.0f - std::sqrt(0.25f - 0.16f)},
        {"turned box long side", {10, 0, 20}, {-1, 0, 0}, 8.5f},
        {"turned box end", {0, 0, 15}, {0, 0, 1}, 4.5f},
        {"offset ball", {0, 10, 30}, {0, -1, 0}, 8.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(RayDistance(world, c.origin, c.direction), c.distance, 2e-3f);
    }
}

TEST_F(Physics3DColliders, BodyWhoseCapsuleIsSwitchedOffFallsThroughTheFloor) {
    MakeFloor(0.0f);
    BodyDef def;
    def.position = {0.0f, 1.5f, 0.0f};
    def.angularDamping = 0.9f;
    const BodyId root = CreateBody(world, def);
    const ColliderId capsule = CreateCollider(root, Capsule(0.5f, 3.0f));
    // The body has to be asleep first, or the check below that switching its collider off wakes it
    // would prove nothing.
    ASSERT_TRUE(StepUntilAsleep(root));
    EXPECT_GT(GetPosition(root).y, 0.45f);  // standing, or toppled onto its side
    ASSERT_TRUE(Raycast(world, {0, 10, 0}, {0, -1, 0}, 20.0f)->collider == capsule);

    SetEnabled(capsule, false);
    EXPECT_FALSE(IsEnabled(capsule));
    // Checked before any step: a body left asleep would not be simulated and would hang where it
    // was with nothing holding it.
    EXPECT_FALSE(IsSleeping(root));
    StepFor(1.0f);
    // A second of free fall is about 4.9 m, so the body ends well below -2 whether its centre
    // started at 1.5 (standing) or 0.5 (lying).
    EXPECT_LT(GetPosition(root).y, -2.0f);
    const auto hit = Raycast(world, {0, 10, 0}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_FALSE(hit->collider == capsule);  // the floor, not the capsule

    SetEnabled(capsule, true);
    EXPECT_TRUE(Raycast(world, GetPosition(root) + glm::vec3(0, 5, 0), {0, -1, 0}, 20.0f));
}

TEST_F(Physics3DColliders, SwitchingTheFloorOffWakesWhatSleepsOnIt) {
    const ColliderId floor = MakeFloor(0.0f);
    const Ball ball = MakeBall({0.0f, 0.5f, 0.0f});
    // The ball starts just touching the floor, at its radius of 0.5 m, and must sleep so that only
    // the change to the floor can set it moving.
    ASSERT_TRUE(StepUntilAsleep(ball.body));

    SetEnabled(floor, false);
    StepFor(1.0f);
    // Free fall from 0.5 m takes it to about -4.4 in a second.
    EXPECT_LT(GetPosition(ball.body).y, -3.0f);

    SetEnabled(floor, true);
    // A fresh ball is used because the first is already far under the floor. It falls 2.5 m in
    // about 0.7 s, leaving more than a second to settle at its radius.
    const Ball second = MakeBall({0.0f, 3.0f, 0.0f});
    StepFor(2.0f);
    EXPECT_NEAR(GetPosition(second.body).y, 0.5f, 0.02f);
}

TEST_F(Physics3DColliders, DisabledBodyLeavesTheWorldAndComesBackWhereItWas) {
    const Ball ball = MakeBall({0.0f, 5.0f, 0.0f});
    SetEnabled(ball.body, false);
    EXPECT_FALSE(IsEnabled(ball.body));
    StepFor(1.0f);
    // Exact equality is meant: a disabled body is not stepped, so not even rounding may move it.
    EXPECT_EQ(GetPosition(ball.body), glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_FALSE(Raycast(world, {0, 10, 0}, {0, -1, 0}, 20.0f));

    SetEnabled(ball.body, true);
    StepFor(0.5f);
    // Gravity takes hold again from rest. Half a second gives about 1.2 m of fall, to roughly 3.8.
    EXPECT_LT(GetPosition(ball.body).y, 4.0f);
    EXPECT_TRUE(Raycast(world, {0, 10, 0}, {0, -1, 0}, 20.0f));
}

TEST_F(Physics3DColliders, DisablingABodyWakesWhatSleepsOnIt) {
    MakeFloor(0.0f);
    // A dynamic cube filling y = 0 to 1, so the ball above it rests with its centre at 1.5.
    const BodyId pedestal = CreateBody(world, BodyDef{.position = {0, 0.5f, 0}});
    ColliderDef cube;
    cube.halfExtents = glm::vec3(0.5f);
    CreateCollider(pedestal, cube);
    const Ball upper = MakeBall({0.0f, 1.5f, 0.0f});
    ASSERT_TRUE(StepUntilAsleep(upper.body));

    // The ball itself is not touched here; the wake-up has to reach it through its contact with
    // the cube. It then falls 1 m in about 0.45 s, well within the second stepped.
    SetEnabled(pedestal, false);
    StepFor(1.0f);
    EXPECT_NEAR(GetPosition(upper.body).y, 0.5f, 0.02f);  // dropped onto the floor
}

TEST_F(Physics3DColliders, DestroyingACompoundChildKeepsTheOthers) {
    const BodyId body = CreateBody(world, BodyDef{.kinematic = true});
    ColliderDef left;
    left.halfExtents = glm::vec3(0.5f);
    left.offset = {-2.0f, 0.0f, 0.0f};
    ColliderDef right = left;
    right.offset = {2.0f, 0.0f, 0.0f};
    const ColliderId l = CreateCollider(body, left);
    const ColliderId r = CreateCollider(body, right);
    EXPECT_TRUE(GetBody(l) == body);

    // Removing the first child is the harder case, as it can shift the place of the one that
    // stays; the remaining id must still name the right-hand box.
    DestroyCollider(l);
    EXPECT_FALSE(IsValid(l));
    EXPECT_FALSE(Raycast(world, {-2, 10, 0}, {0, -1, 0}, 20.0f));
    const auto hit = Raycast(world, {2, 10, 0}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->collider == r);
}

}  // namespace
}  // namespace engine::physics3d::testing
