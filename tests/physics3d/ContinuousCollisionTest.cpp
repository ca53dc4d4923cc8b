// Continuous collision keeps small fast bodies from passing through thin colliders.
#include "tests/physics3d/WorldFixture.h"

namespace engine::physics3d::testing {
namespace {

using Physics3DContinuous = WorldTest;

TEST_F(Physics3DContinuous, FastPelletStopsAtAThinWallOnlyWhenSwept) {
    // Without gravity the pellet flies straight along x, so the wall alone decides where it ends.
    SetGravity(world, glm::vec3(0.0f));
    ColliderDef wall;
    wall.halfExtents = {0.02f, 2.0f, 2.0f};
    CreateStaticCollider(world, wall);

    struct Case {
        const char* name;
        CollisionMode mode;
        glm::vec3 colliderOffset;
        bool stopped;
    };
    const Case cases[] = {
        {"discrete", CollisionMode::Discrete, {0, 0, 0}, false},
        {"continuous", CollisionMode::Continuous, {0, 0, 0}, true},
        {"continuous, collider off centre", CollisionMode::Continuous, {0, 0.01f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 300 m/s: 5 m a step against a 4 cm wall and a 10 cm pellet.
        BodyDef def;
        // One 5 m step leads from x = -2.6 to 2.4, so the discrete pellet is clear of the wall
        // both before and after the step and no overlap is found.
        def.position = {-2.6f, 0.0f, 0.0f};
        def.linearVelocity = {300.0f, 0.0f, 0.0f};
        const BodyId pellet = CreateBody(world, def);
        ColliderDef shape;
        shape.shape = ShapeType::Sphere;
        shape.radius = 0.05f;
        // The sweep must also work when the collider's centre is not the body's origin.
        shape.offset = c.colliderOffset;
        CreateCollider(pellet, shape);
        SetCollisionMode(pellet, c.mode);
        EXPECT_EQ(GetCollisionMode(pellet), c.mode);

        // Six steps would carry an unhindered pellet 30 m, to about x = 27, far beyond the 2 m
        // asked for below.
        StepFor(0.1f);
        if (c.stopped) {
            EXPECT_LT(GetPosition(pellet).x, 0.0f);
        } else {
            EXPECT_GT(GetPosition(pellet).x, 2.0f);
        }
        // The wall is shared by the cases, so the pellet is removed to leave the next one a clear
        // path.
        DestroyBody(pellet);
    }
}

}  // namespace
}  // namespace engine::physics3d::testing
