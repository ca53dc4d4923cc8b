#pragma once
// Turns its object to and fro about the view axis, easing at the ends: a spout's head whose
// nozzle sprays the droplets across the course (the emitter reads the nozzle's direction at
// every release). Runs on game time, so a pause holds it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class NozzleSweep : public engine::Component {
  public:
    /// Authored: degrees each side of the object's authored angle.
    float Angle = 30.0f;
    /// Authored: seconds for one full sweep there and back.
    float Period = 3.0f;
    /// Authored: where in the sweep it starts, 0..1 (0: at the authored angle, turning left).
    float Phase = 0.0f;

    void Start() override;
    void Update() override;

  private:
    engine::Quat rest_{1, 0, 0, 0};
    double elapsed_ = 0;
};
