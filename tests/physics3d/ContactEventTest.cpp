// Collision-begin events, read after the step.
#include <vector>

#include "tests/physics3d/WorldFixture.h"

namespace engine::physics3d::testing {
namespace {

using Physics3DContactEvents = WorldTest;

TEST_F(Physics3DContactEvents, LandingBallRaisesOneBeginEventWhenItTouches) {
    const ColliderId floor = MakeFloor(0.0f);
    const Ball ball = MakeBall({0.0f, 2.5f, 0.0f});  // lands after sqrt(2 * 2 / g) = 0.64 s

    std::vector<ContactBeginEvent> seen;
    float firstAt = -1.0f;
    // Counting from 1 makes i * kDt the time at the end of the step just run, the moment its
    // events can first be read.
    for (int i = 1; i <= 180; ++i) {
        Step(world, kDt);
        for (const ContactBeginEvent& e : GetContactBeginEvents(world)) {
            if (seen.empty()) firstAt = i * kDt;
            seen.push_back(e);
        }
    }
    // Three seconds of stepping cover the landing and a long rest on the floor, so a single event
    // also means that lasting contact is not reported again.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(firstAt, 0.639f, 2.0f * kDt);
    const ContactBeginEvent& e = seen[0];
    EXPECT_TRUE(e.colliderA == floor);  // made first, so the lower id
    EXPECT_TRUE(e.colliderB == ball.collider);
    EXPECT_NEAR(e.normal.y, -1.0f, 1e-3f);  // from B (ball) towards A (floor)
    EXPECT_NEAR(e.point.y, 0.0f, 0.05f);
}

TEST_F(Physics3DContactEvents, NameTheChildColliderThatWasHit) {
    const BodyId shelf = CreateBody(world, BodyDef{.kinematic = true});
    ColliderDef board;
    board.halfExtents = {1.0f, 0.1f, 1.0f};
    board.offset = {-3.0f, 0.0f, 0.0f};
    CreateCollider(shelf, board);
    // The same definition is reused with only the offset changed, so the boards differ in nothing
    // but place and id.
    board.offset = {3.0f, 0.0f, 0.0f};
    const ColliderId right = CreateCollider(shelf, board);
    // The ball hangs 0.4 m above the right board, whose top is at y = 0.1, and lands after about
    // 0.29 s of the second simulated below.
    const Ball ball = MakeBall({3.0f, 1.0f, 0.0f});

    std::vector<ContactBeginEvent> seen;
    for (int i = 0; i < 60; ++i) {
        Step(world, kDt);
        for (const ContactBeginEvent& e : GetContactBeginEvents(world)) seen.push_back(e);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].colliderA == right);
    EXPECT_TRUE(seen[0].colliderB == ball.collider);
}

TEST_F(Physics3DContactEvents, CoverEveryStepOfAnAdvanceAndOnlyThat) {
    MakeFloor(0.0f);
    // Falling through the 2 cm gap takes about 0.064 s, a little under four steps, so the landing
    // happens inside the Advance below.
    const Ball ball = MakeBall({0.0f, 0.52f, 0.0f});
    EXPECT_EQ(Advance(world, 4.0f * kDt), 4);
    EXPECT_EQ(GetContactBeginEvents(world).size(), 1u);
    // An advance that runs no step still empties the list, so events of an earlier call are not
    // read twice.
    EXPECT_EQ(Advance(world, 0.0f), 0);
    EXPECT_TRUE(GetContactBeginEvents(world).empty());

    // Lifted off and put back: touching again is a new beginning.
    SetTransform(ball.body, {0.0f, 3.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    // This step in the air is what ends the old contact. Without it the world would not see the
    // ball leave the floor.
    Step(world, kDt);
    EXPECT_TRUE(GetContactBeginEvents(world).empty());
    SetTransform(ball.body, {0.0f, 0.5f, 0.0f}, glm::quat(1, 0, 0, 0));
    Step(world, kDt);
    EXPECT_EQ(GetContactBeginEvents(world).size(), 1u);
}

}  // namespace
}  // namespace engine::physics3d::testing
