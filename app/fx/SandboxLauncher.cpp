/*
 * Throws one reusable body at a target, from a click or a countdown, both through Launch. The
 * countdown lives in untilNext_, which Update lowers and Launch resets.
 */
#include "app/fx/SandboxLauncher.h"

#include <cstdio>

#include "app/fx/LaunchSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/graphics/TextLabel.h"
#include "platform/physics3d/Rigidbody.h"

void SandboxLauncher::Launch() {
    if (!Projectile || !Target) return;
    untilNext_ = Interval;  // every throw, clicked or not, restarts the wait
    engine::GameObject& ball = Projectile->gameObject();
    // The ball is moved before the launch data is computed, because that calculation is handed the
    // ball itself.
    ball.transform().SetPosition(transform().Position());
    ball.transform().SetRotation(engine::Quat(1, 0, 0, 0));
    const auto data =
        LaunchSystem::CalculateLaunchData(Target->transform().Position(), ball, ApexHeight);
    Projectile->SetAngularVelocity(engine::Vec3(0));
    Projectile->SetVelocity(data.initialVelocity);
    if (Info) {
        char text[48];
        std::snprintf(text, sizeof text, "flight %.2f s", data.timeToTarget);
        Info->SetText(text);
    }
}

void SandboxLauncher::Update() {
    if (Interval <= 0) return;
    // With Interval 2 the first throw comes after about 0.5 s, then one every 2 s.
    untilNext_ -= engine::Time::delta();
    if (untilNext_ <= 0) Launch();
}

void SandboxLauncher::OnMouseUpAsButton(const engine::physics3d::PointerHit3D&) {
    Launch();
}
