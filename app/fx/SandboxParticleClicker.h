#pragma once
// Sandbox: a click on this object's collider emits particles where the ray met it, through
// FructuredParticleManager, in the next colour of the list each time.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics3d/Receivers3D.h"

class SandboxParticleClicker : public engine::Component,
                               public engine::physics3d::PointerReceiver3D {
  public:
    /// Authored: the colours used in turn (RGBA 0..1).
    std::vector<engine::Color> Colors{{1, 0.35f, 0.3f, 1}, {0.3f, 0.8f, 1, 1}, {1, 0.85f, 0.2f, 1}};
    /// Authored: Emit calls a click makes (each adds two particles).
    int EmitsPerClick = 6;

    void OnMouseUpAsButton(const engine::physics3d::PointerHit3D& hit) override;

  private:
    std::size_t next_ = 0;
};
