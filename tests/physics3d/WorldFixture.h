#pragma once
// A world per test with a few builders: a floor, a ball, stepping for a while.
#include <gtest/gtest.h>

#include "platform/physics3d/Physics3D.h"

namespace engine::physics3d::testing {

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override { world = CreateWorld(def); }
    void TearDown() override { DestroyWorld(world); }

    /// Steps at the fixed rate for about `seconds`; returns the steps taken.
    int StepFor(float seconds) {
        const int steps = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < steps; ++i) Step(world, kDt);
        return steps;
    }

    /// A static 20 x 1 x 20 m box whose top face is at y = topY.
    ColliderId MakeFloor(float topY = 0.0f, int layer = 0) {
        ColliderDef floor;
        floor.halfExtents = {10.0f, 0.5f, 10.0f};
        floor.layer = layer;
        return CreateStaticCollider(world, floor, {0.0f, topY - 0.5f, 0.0f});
    }

    struct Ball {
        BodyId body;
        ColliderId collider;
    };
    /// A dynamic ball of `radius` centred at `position`.
    Ball MakeBall(glm::vec3 position, float radius = 0.5f, int layer = 0) {
        BodyDef body;
        body.position = position;
        const BodyId id = CreateBody(world, body);
        ColliderDef ball;
        ball.shape = ShapeType::Sphere;
        ball.radius = radius;
        ball.layer = layer;
        return {id, CreateCollider(id, ball)};
    }

    /// Steps until the body sleeps (at most `seconds`); true when it fell asleep.
    bool StepUntilAsleep(BodyId body, float seconds = 6.0f) {
        for (float t = 0.0f; t < seconds; t += kDt) {
            Step(world, kDt);
            if (IsSleeping(body)) return true;
        }
        return false;
    }

    static constexpr float kDt = 1.0f / 60.0f;
    WorldDef def;
    WorldId world;
};

}  // namespace engine::physics3d::testing
