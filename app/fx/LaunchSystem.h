#pragma once
// Ballistic launch: the start velocity that carries a body from where it is over an apex
// `_h` above its start down onto a target point, and the flight time. Horizontal speed is
// constant; gravity acts along y only.
//
// Limits the caller keeps to (nothing is checked): gravity below 0, `_h` >= 0 and the apex
// not below the target. A target at the start's height with `_h` = 0 takes no time and
// has no finite horizontal speed.
#include "platform/core/Fwd.h"
#include "platform/core/Math.h"

class LaunchSystem {
  public:
    struct LaunchData {
        engine::Vec3 initialVelocity;  // world units per second
        float timeToTarget;            // seconds

        LaunchData(const engine::Vec3& initialVelocity, float timeToTarget)
            : initialVelocity(initialVelocity), timeToTarget(timeToTarget) {}
    };

    /// The 3D physics world's gravity (of `engine`), read once on first use: later changes
    /// of the world's gravity do not reach it. Without a 3D world, the world default.
    static const engine::Vec3& Gravity(engine::Engine& engine);

    /// Launch from `ball`'s world position onto `_target` over an apex `_h` above the start,
    /// under Gravity().y.
    static LaunchData CalculateLaunchData(const engine::Vec3& _target,
                                          const engine::GameObject& ball, float _h);
    /// The same under `gravity` (vertical acceleration, negative downward).
    static LaunchData CalculateLaunchData(const engine::Vec3& _target,
                                          const engine::GameObject& ball, float _h, float gravity);
};
