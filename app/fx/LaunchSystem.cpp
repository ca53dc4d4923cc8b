/*
 * Solves the flight in two halves, the rise to the apex and the fall from it to the target, whose
 * times add up to the flight time. The horizontal distance spread over that time gives the
 * sideways speed. The overload without a gravity argument uses the cached world value.
 */
#include "app/fx/LaunchSystem.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics3d/Physics3DSystem.h"

using engine::Vec3;

const Vec3& LaunchSystem::Gravity(engine::Engine& engine) {
    // Initialised once per process, so the first caller's engine decides the value for later
    // calls.
    static const Vec3 gravity = [&engine] {
        if (auto* world = engine.GetSystem<engine::physics3d::Physics3DSystem>())
            return world->gravity();
        return engine::physics3d::WorldDef{}.gravity;
    }();
    return gravity;
}

LaunchSystem::LaunchData LaunchSystem::CalculateLaunchData(const Vec3& _target,
                                                           const engine::GameObject& ball,
                                                           float _h) {
    return CalculateLaunchData(_target, ball, _h, Gravity(ball.engine()).y);
}

LaunchSystem::LaunchData LaunchSystem::CalculateLaunchData(const Vec3& _target,
                                                           const engine::GameObject& ball, float _h,
                                                           float gravity) {
    const float g = gravity;
    const Vec3 p = ball.transform().Position();
    const Vec3 displacement(_target.x - p.x, 0.0f, _target.z - p.z);
    // Example: gravity -10, _h 5 and a level target 10 units away give 1 second up and 1 down,
    // hence speeds of 5 sideways and 10 upward.
    const float timeUp = std::sqrt(_h * -2.0f / g);
    const float timeDown = std::sqrt((_target.y - p.y - _h) * 2.0f / g);
    const float time = timeUp + timeDown;
    const float sign = g >= 0.0f ? 1.0f : -1.0f;
    const Vec3 velocityUp = Vec3(0, 1, 0) * std::sqrt(g * -2.0f * _h) * -sign;
    return LaunchData(displacement / time + velocityUp, time);
}
