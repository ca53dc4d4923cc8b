// Switching bodies between kinematic and dynamic, and kinematic bodies driven by poses.
#include <cmath>

#include "tests/physics3d/WorldFixture.h"

namespace engine::physics3d::testing {
namespace {

using Physics3DKinematic = WorldTest;

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(Physics3DKinematic, HeldBodyFallsFromRestOnceMadeDynamic) {
    const Ball limb = MakeBall({0.0f, 5.0f, 0.0f}, 0.2f);
    SetKinematic(limb.body, true);
    StepFor(1.0f);
    ExpectVec(GetPosition(limb.body), {0.0f, 5.0f, 0.0f}, 1e-6f);
    ExpectVec(GetLinearVelocity(limb.body), glm::vec3(0.0f), 1e-6f);

    SetKinematic(limb.body, false);
    EXPECT_FALSE(IsKinematic(limb.body));
    // The second spent held must not have stored up any fall speed, which would otherwise be
    // released here as a jump.
    ExpectVec(GetLinearVelocity(limb.body), glm::vec3(0.0f), 1e-6f);
    Step(world, kDt);
    // Exactly one step of gravity, about -0.16 m/s.
    ExpectVec(GetLinearVelocity(limb.body), {0.0f, -9.81f * kDt, 0.0f}, 1e-4f);
    StepFor(0.5f);
    // The bound is the 1.23 m of an ideal half-second fall. The single step taken before adds to
    // it, so the body is a little lower still.
    EXPECT_LT(GetPosition(limb.body).y, 5.0f - 0.5f * 9.81f * 0.25f);
}

TEST_F(Physics3DKinematic, BodyCreatedKinematicIgnoresGravityAndItsVelocity) {
    BodyDef def;
    def.kinematic = true;
    def.position = {1.0f, 2.0f, 3.0f};
    // If this velocity were applied, the body would be at x = 5 after a second instead of 1.
    def.linearVelocity = {4.0f, 0.0f, 0.0f};
    const BodyId body = CreateBody(world, def);
    StepFor(1.0f);
    EXPECT_TRUE(IsKinematic(body));
    ExpectVec(GetPosition(body), def.position, 1e-6f);
}

TEST_F(Physics3DKinematic, MovingDynamicBodyKeepsItsMotionWhenAskedToBeDynamic) {
    SetGravity(world, glm::vec3(0.0f));
    const Ball limb = MakeBall({0.0f, 0.0f, 0.0f});
    // With damping off, the velocities can be compared with the values set, after half a second of
    // motion.
    SetDamping(limb.body, 0.0f, 0.0f);
    SetLinearVelocity(limb.body, {3.0f, 0.0f, 0.0f});
    SetAngularVelocity(limb.body, {0.0f, 2.0f, 0.0f});
    StepFor(0.5f);

    // The body is already dynamic, so this call must change nothing; handling it like a real
    // switch from kinematic would lose the motion.
    SetKinematic(limb.body, false);
    ExpectVec(GetLinearVelocity(limb.body), {3.0f, 0.0f, 0.0f}, 1e-4f);
    ExpectVec(GetAngularVelocity(limb.body), {0.0f, 2.0f, 0.0f}, 1e-4f);
    StepFor(0.5f);
    // Two half seconds at 3 m/s give 3 m, so the call in between cost no distance either.
    EXPECT_NEAR(GetPosition(limb.body).x, 3.0f, 0.01f);
}

TEST_F(Physics3DKinematic, FallingBodyMadeKinematicStopsWhereItIs) {
    const Ball ball = MakeBall({0.0f, 10.0f, 0.0f});
    StepFor(0.5f);
    const glm::vec3 held = GetPosition(ball.body);

    SetKinematic(ball.body, true);
    // The fall speed, about 4.9 m/s by now, has to be gone at once and not only after the next
    // step.
    ExpectVec(GetLinearVelocity(ball.body), glm::vec3(0.0f), 1e-6f);
    StepFor(1.0f);
    ExpectVec(GetPosition(ball.body), held, 1e-6f);
}

TEST_F(Physics3DKinematic, PoseDrivenBodyPushesOthersAndPassesOnItsVelocity) {
    SetGravity(world, glm::vec3(0.0f));
    BodyDef def;
    def.kinematic = true;
    const BodyId paddle = CreateBody(world, def);
    ColliderDef box;
    box.halfExtents = {0.5f, 0.5f, 0.5f};
    CreateCollider(paddle, box);
    const Ball ball = MakeBall({2.0f, 0.0f, 0.0f});

    // Animation moves the paddle 3 m/s along +x, ticking twice per physics step.
    glm::vec3 pose(0.0f);
    for (int i = 0; i < 60; ++i) {
        for (int tick = 0; tick < 2; ++tick) {
            // Two ticks of 1.5 * kDt make 3 * kDt per step. The body's velocity must come from the
            // whole way since the last step; taken from the last SetTransform alone it would be
            // 1.5 m/s.
            pose.x += 1.5f * kDt;
            SetTransform(paddle, pose, glm::quat(1, 0, 0, 0));
        }
        Step(world, kDt);
    }
    EXPECT_NEAR(GetPosition(paddle).x, 3.0f, 1e-4f);
    ExpectVec(GetLinearVelocity(paddle), {3.0f, 0.0f, 0.0f}, 1e-3f);
    // The paddle's front face ends at x = 3.5, so the ball's centre must lie beyond that.
    EXPECT_GT(GetPosition(ball.body).x, 3.5f);  // pushed ahead, not passed through
    EXPECT_GT(GetLinearVelocity(ball.body).x, 2.0f);

    // Released, it carries on with the animation's last velocity.
    SetKinematic(paddle, false);
    ExpectVec(GetLinearVelocity(paddle), {3.0f, 0.0f, 0.0f}, 1e-3f);
}

TEST_F(Physics3DKinematic, CharacterHandedOverToPhysicsCollapsesOntoTheFloor) {
    // A living character: kinematic limbs with their colliders off inside a root capsule.
    MakeFloor(0.0f);
    const BodyId root = CreateBody(world, BodyDef{.position = {0, 1, 0}, .kinematic = true});
    ColliderDef capsule;
    capsule.shape = ShapeType::Capsule;
    capsule.radius = 0.4f;
    capsule.height = 2.0f;
    const ColliderId rootCapsule = CreateCollider(root, capsule);
    struct Limb {
        BodyId body;
        ColliderId collider;
    };
    Limb limbs[3];
    for (int i = 0; i < 3; ++i) {
        BodyDef def;
        // The limbs stand at heights 0.4, 1.0 and 1.6 m, half a metre apart in x, and so start
        // clear of one another.
        def.position = {-0.5f + 0.5f * i, 0.4f + 0.6f * i, 0.0f};
        def.kinematic = true;
        def.collisionMode = CollisionMode::Continuous;
        limbs[i].body = CreateBody(world, def);
        ColliderDef bone;
        bone.halfExtents = {0.1f, 0.2f, 0.1f};
        // The limbs overlap the root capsule, so their colliders stay off while it is on.
        bone.enabled = false;
        limbs[i].collider = CreateCollider(limbs[i].body, bone);
    }
    StepFor(0.5f);
    // The top limb is still at 0.4 + 2 * 0.6 = 1.6 m: kinematic bodies do not fall.
    EXPECT_NEAR(GetPosition(limbs[2].body).y, 1.6f, 1e-6f);

    for (const Limb& limb : limbs) {
        SetKinematic(limb.body, false);
        // The limbs begin the collapse from rest, whatever the switch to dynamic left them with.
        SetLinearVelocity(limb.body, glm::vec3(0.0f));
        SetAngularVelocity(limb.body, glm::vec3(0.0f));
        SetEnabled(limb.collider, true);
    }
    // No step may run between switching the limb colliders on and the capsule off. With both on,
    // the limbs would start inside the capsule and be pushed out of it.
    SetEnabled(rootCapsule, false);
    StepFor(3.0f);
    for (const Limb& limb : limbs) {
        const glm::vec3 p = GetPosition(limb.body);
        EXPECT_GT(p.y, 0.05f);  // on the floor, not through it
        // A bone is 0.1 m from centre to floor when lying and 0.2 m when upright; the two bounds
        // admit both.
        EXPECT_LT(p.y, 0.25f);
        EXPECT_LT(std::abs(p.x), 1.5f);  // fell, was not flung
        EXPECT_LT(std::abs(p.z), 1.5f);
    }
    // The root was not handed over: it is still kinematic, so it stays exactly where it was
    // created.
    EXPECT_EQ(GetPosition(root), glm::vec3(0, 1, 0));
}

}  // namespace
}  // namespace engine::physics3d::testing
