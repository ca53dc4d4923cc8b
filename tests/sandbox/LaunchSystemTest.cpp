// The ballistic solver: its worked examples, and a body thrown with its answer.
#include <gtest/gtest.h>

#include "app/fx/LaunchSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics3d/Bodies3D.h"

namespace {

using engine::Vec3;

// Checks LaunchSystem's launch velocity and flight time against known answers, then by throwing a
// real body. The table test passes gravity in and needs no physics world, while the other tests
// install one first. The height h is measured from the start point, so the vertical speed depends
// only on h and gravity.
struct Case {
    Vec3 start, target;
    float h;
    Vec3 velocity;
    float time;
};

TEST(LaunchSystem, SolvesTheWorkedExamplesUnderGivenGravity) {
    // With gravity 10 and h 5 the rise takes 1 s at a launch speed of 10. In the second case the
    // fall covers 5 - 3 = 2, taking 0.6325 s, so the total is 1.6325 s and x speed is 4 / 1.6325 =
    // 2.4503.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 5, {5, 10, 0}, 2},
        {{0, 0, 0}, {4, 3, 0}, 5, {2.4503f, 10, 0}, 1.6325f},
        {{1, 2, 3}, {1, -3, 3}, 5, {0, 10, 0}, 2.4142f},  // straight below: purely vertical
        {{0, 0, 0}, {0, 0, -8}, 5, {0, 10, -4}, 2},
    };
    engine::Engine e;
    for (const Case& c : cases) {
        engine::GameObject* ball = e.CreateGameObject("ball");
        ball->transform().SetPosition(c.start);
        const auto data = LaunchSystem::CalculateLaunchData(c.target, *ball, c.h, -10.0f);
        EXPECT_NEAR(data.timeToTarget, c.time, 1e-4f);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(data.initialVelocity[i], c.velocity[i], 1e-4f);
    }
}

TEST(LaunchSystem, FirstOverloadUsesTheWorldsGravityReadOnce) {
    engine::Engine e;
    engine::physics3d::Install(e);
    engine::GameObject* ball = e.CreateGameObject("ball");
    const Vec3 target(6, 1, 2);
    const float g = LaunchSystem::Gravity(e).y;
    EXPECT_LT(g, 0.0f);
    const auto first = LaunchSystem::CalculateLaunchData(target, *ball, 3);
    const auto second = LaunchSystem::CalculateLaunchData(target, *ball, 3, g);
    EXPECT_EQ(first.initialVelocity, second.initialVelocity);
    EXPECT_EQ(first.timeToTarget, second.timeToTarget);

    // Gravity was already read above, so the changed world value must not show in later readings.
    engine::physics3d::Physics3DSystem::Of(e).SetGravity({0, -3, 0});
    EXPECT_EQ(LaunchSystem::Gravity(e).y, g);
}

TEST(LaunchSystem, ThrownBodyPassesTheApexAndArrivesAtTheTarget) {
    engine::Engine e{engine::Engine::Config{1.0 / 60, false}};
    auto& physics = engine::physics3d::Install(e);
    physics.SetGravity({0, -10, 0});
    engine::GameObject* ball = e.CreateGameObject("ball");
    ball->transform().SetPosition({-3, 1, 0});
    auto* rb = ball->AddComponent<engine::physics3d::Rigidbody>();
    ball->AddComponent<engine::physics3d::SphereCollider>()->radius = 0.2f;

    const Vec3 target(5, 2, 1);
    // The gravity passed here has to equal the one set on the world, or the body would leave the
    // computed arc.
    const auto data = LaunchSystem::CalculateLaunchData(target, *ball, 4, -10.0f);
    rb->SetVelocity(data.initialVelocity);
    float highest = -1e9f;
    // Rounded to the nearest frame: about 1.669 s gives 100 ticks.
    const int frames = static_cast<int>(data.timeToTarget * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) {
        e.Tick();
        highest = std::max(highest, ball->transform().Position().y);
    }
    // The apex is the start height 1 plus h 4; the tolerances leave room for motion in steps of
    // 1/60 s.
    EXPECT_NEAR(highest, 1 + 4, 0.1f);
    EXPECT_LT(glm::distance(ball->transform().Position(), target), 0.25f);
}

}  // namespace
