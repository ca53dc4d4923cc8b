// Raycasts: nearest enabled collider on an allowed layer, with point, normal and distance.
#include <string>

#include "tests/physics3d/WorldFixture.h"

namespace engine::physics3d::testing {
namespace {

// Three 1 m boxes on the +x axis with near faces at x = 1.5, 3.5, 5.5; the middle one sits
// on a kinematic body, the others are static.
class Physics3DRaycast : public WorldTest {
  protected:
    void SetUp() override {
        // Must run first: the base fixture provides the world that the boxes are created in.
        WorldTest::SetUp();
        ColliderDef box;
        box.halfExtents = glm::vec3(0.5f);
        boxes[0] = CreateStaticCollider(world, box, {2.0f, 0.0f, 0.0f});
        const BodyId carrier = CreateBody(world, BodyDef{.position = {4, 0, 0}, .kinematic = true});
        // The box has no offset of its own and takes its place at x = 4 from the body.
        boxes[1] = CreateCollider(carrier, box);
        boxes[2] = CreateStaticCollider(world, box, {6.0f, 0.0f, 0.0f});
    }
    // In order along the ray: box i has its near face at x = 1.5 + 2 * i, which the tests use to
    // work out distances.
    ColliderId boxes[3];
};

TEST_F(Physics3DRaycast, HitTheNearestEnabledColliderOnAnAllowedLayer) {
    const int hidden = LayerFromName(world, "Hidden");
    struct Case {
        const char* name;
        bool firstDisabled;
        bool secondOnHiddenLayer;
        std::uint32_t mask;
        float maxDistance;
        glm::vec3 direction;
        int expected;  // box index, -1 for a miss
    };
    // The mask has one bit per layer index; clearing the bit of the hidden layer leaves the other
    // layers hittable.
    const std::uint32_t noHidden = kAllLayers & ~(1u << hidden);
    // The direction {5, 0, 0} must give the same 1.5 m as a unit vector, so distances are in
    // metres and not in multiples of the direction. A range of 1.4 m ends 0.1 m short of the first
    // box, and a zero direction counts as a miss.
    const Case cases[] = {
        {"nearest", false, false, kAllLayers, 100.0f, {1, 0, 0}, 0},
        {"direction not unit", false, false, kAllLayers, 100.0f, {5, 0, 0}, 0},
        {"first disabled", true, false, kAllLayers, 100.0f, {1, 0, 0}, 1},
        {"second masked out", true, true, noHidden, 100.0f, {1, 0, 0}, 2},
        {"masked layer unused", true, true, kAllLayers, 100.0f, {1, 0, 0}, 1},
        {"everything masked", false, false, 0u, 100.0f, {1, 0, 0}, -1},
        {"short of the first", false, false, kAllLayers, 1.4f, {1, 0, 0}, -1},
        {"pointing away", false, false, kAllLayers, 100.0f, {-1, 0, 0}, -1},
        {"no direction", false, false, kAllLayers, 100.0f, {0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are written in each case, on or off, so nothing carries over from the case
        // before.
        SetEnabled(boxes[0], !c.firstDisabled);
        SetLayer(boxes[1], c.secondOnHiddenLayer ? hidden : 0);
        const auto hit = Raycast(world, {0, 0, 0}, c.direction, c.maxDistance, c.mask);
        if (c.expected < 0) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_TRUE(hit->collider == boxes[c.expected]);
        // For example, with the first box disabled and the second masked out, box 2 is hit at 1.5
        // + 2 * 2 = 5.5 m.
        const float face = 1.5f + 2.0f * c.expected;
        EXPECT_NEAR(hit->distance, face, 1e-3f);
        EXPECT_NEAR(hit->point.x, face, 1e-3f);
        EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
        // The normal points out of the face that was hit, back towards the ray's origin.
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    }
}

TEST_F(Physics3DRaycast, CarryTheColliderUserDataAndItsBody) {
    SetUserData(boxes[1], 42);
    // With the first box off the ray reaches the middle one, which is the one carrying the user
    // data and the only one that belongs to a body.
    SetEnabled(boxes[0], false);
    const auto hit = Raycast(world, {0, 0, 0}, {1, 0, 0}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(GetUserData(hit->collider), 42u);
    EXPECT_FALSE(IsNull(GetBody(hit->collider)));
    // A static collider has no body, so asking for it gives the null id.
    EXPECT_TRUE(IsNull(GetBody(boxes[0])));
}

TEST_F(Physics3DRaycast, PickTheRightChildOfAMultiColliderBody) {
    const BodyId body = CreateBody(world, BodyDef{.position = {0, 0, 10}, .kinematic = true});
    ColliderId children[3];
    for (int i = 0; i < 3; ++i) {
        ColliderDef box;
        box.halfExtents = glm::vec3(0.25f);
        // The boxes sit at x = -2, 0 and 2, and the rays below use the same formula to pass
        // through their centres.
        box.offset = {-2.0f + 2.0f * i, 0.0f, 0.0f};
        children[i] = CreateCollider(body, box);
    }
    SetEnabled(children[0], false);  // shifts Bullet's child order; ids must not follow
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto hit = Raycast(world, {-2.0f + 2.0f * i, 5, 10}, {0, -1, 0}, 10.0f);
        ASSERT_TRUE(hit);
        EXPECT_TRUE(hit->collider == children[i]);
        // From y = 5 down to the box's top at 0.25.
        EXPECT_NEAR(hit->distance, 4.75f, 1e-3f);
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    }
    // The child that was switched off must not be hit, nor may a ray at its place report one of
    // its neighbours.
    EXPECT_FALSE(Raycast(world, {-2, 5, 10}, {0, -1, 0}, 10.0f));
}

}  // namespace
}  // namespace engine::physics3d::testing
