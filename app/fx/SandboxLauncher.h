#pragma once
// Sandbox: throws a body from this object onto a target with LaunchSystem's velocity, on a
// click on this object's collider and, when Interval > 0, Interval seconds after the
// last throw.
#include "platform/core/Component.h"
#include "platform/core/Fwd.h"
#include "platform/graphics/Fwd.h"
#include "platform/physics3d/Fwd.h"
#include "platform/physics3d/Receivers3D.h"

class SandboxLauncher : public engine::Component, public engine::physics3d::PointerReceiver3D {
  public:
    /// Authored: the body thrown; it is put back at this object before each throw.
    engine::physics3d::Rigidbody* Projectile = nullptr;
    /// Authored: where it lands.
    engine::GameObject* Target = nullptr;
    /// Authored: apex height above the start, world units.
    float ApexHeight = 4.0f;
    /// Authored: seconds between automatic throws; 0 throws on clicks only.
    float Interval = 0.0f;
    /// Authored, may be empty: shows the flight time of the last throw.
    engine::graphics::TextLabel* Info = nullptr;

    /// Puts the projectile here at rest and throws it onto Target.
    void Launch();

    void Update() override;
    void OnMouseUpAsButton(const engine::physics3d::PointerHit3D& hit) override;

  private:
    float untilNext_ = 0.5f;  // the first automatic throw comes soon after the start
};
