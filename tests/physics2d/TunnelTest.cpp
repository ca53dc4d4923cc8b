// Fast droplets against thin walls at the game's settings: none leaves a closed container
// and none passes a gate's wall. The levels make droplets as fast as ~20 m/s falling from a
// first stage to the second, and ~60 m/s where the steered funnel sweeps them along while
// the camera goes down to the second stage (measured with the bot playing levels 3 and 6).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "tests/physics2d/Scene2D.h"

namespace engine::physics2d::test {
namespace {

constexpr float kRadius = 0.22f;  // the droplet template's

/// Droplets thrown in every direction inside a closed 6 x 6 m box of edges (no gravity, so
/// they keep hitting the walls); returns how many are outside it afterwards.
int LeavingTheBox(const WorldDef& def, float speed) {
    World w(def);
    w.SetGravity({0.0f, 0.0f});
    const std::vector<glm::vec2> box = {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}, {-3, -3}};
    w.CreateEdgeChain(w.CreateBody({}), {.restitution = 0.5f}, box);
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> turn(0.0f, 2.0f * std::numbers::pi_v<float>);
    std::vector<BodyId> drops;
    for (int i = 0; i < 100; ++i) {  // on a grid half a metre apart: none starts in another
        const glm::vec2 at{-2.25f + 0.5f * static_cast<float>(i % 10),
                           -2.25f + 0.5f * static_cast<float>(i / 10)};
        const BodyId d = AddDroplet(w, at, kRadius, {.restitution = 0.5f});
        const float a = turn(rng);
        w.SetLinearVelocity(d, {speed * std::cos(a), speed * std::sin(a)});
        drops.push_back(d);
    }
    StepN(w, 180);
    int outside = 0;
    for (BodyId d : drops) {
        const glm::vec2 p = w.GetPosition(d);
        outside += std::fabs(p.x) > 3.0f || std::fabs(p.y) > 3.0f;
    }
    return outside;
}

/// Droplets shot across a single thin wall; returns how many got to its far side.
int PassingTheWall(const WorldDef& def, float speed) {
    World w(def);
    w.SetGravity({0.0f, 0.0f});
    const std::vector<glm::vec2> wall = {{0.0f, -6.0f}, {0.0f, 6.0f}};
    w.CreateEdgeChain(w.CreateBody({}), {}, wall);
    std::vector<BodyId> drops;
    for (int i = 0; i < 40; ++i) {  // staggered in three columns: none starts in another
        const glm::vec2 at{-1.0f - 0.5f * static_cast<float>(i % 3),
                           -4.875f + 0.25f * static_cast<float>(i)};
        const BodyId d = AddDroplet(w, at, kRadius);
        w.SetLinearVelocity(d, {speed, 0.0f});
        drops.push_back(d);
    }
    StepN(w, 60);
    int through = 0;
    for (BodyId d : drops) through += w.GetPosition(d).x > 0.0f;
    return through;
}

TEST(Tunnel, NoDropletLeavesAClosedContainerOrPassesAWallAtLevelSpeeds) {
    for (float speed : {10.0f, 20.0f, 40.0f, 60.0f}) {
        EXPECT_EQ(LeavingTheBox({}, speed), 0) << speed << " m/s";
        EXPECT_EQ(PassingTheWall({}, speed), 0) << speed << " m/s";
    }
}

TEST(Tunnel, WithoutContinuousCollisionTheSameThrowsGetThrough) {
    // What the setting is for: the tests above would catch a world that tunnels.
    EXPECT_GT(LeavingTheBox({.continuous = false}, 60.0f), 0);
    EXPECT_GT(PassingTheWall({.continuous = false}, 60.0f), 0);
}

}  // namespace
}  // namespace engine::physics2d::test
