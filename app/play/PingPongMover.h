#pragma once
// Moves its object back and forth along x between two local offsets, easing at the ends:
// the moving gates and obstacles of later levels. Runs on game time, so a pause holds it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class PingPongMover : public engine::Component {
  public:
    /// Authored: how far each side of its start the object travels, world units.
    float Range = 1.5f;
    /// Authored: seconds for one full back-and-forth.
    float Period = 4.0f;
    /// Authored: where in the cycle it starts, 0..1.
    float Phase = 0.0f;

    void Start() override;
    void Update() override;

  private:
    engine::Vec3 origin_{0, 0, 0};
    double elapsed_ = 0;
};
