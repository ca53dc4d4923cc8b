#pragma once
// A gate in the course: every object that enters its trigger for the first time makes a
// splat and leaves with multiplyCount - 1 clones (pooled droplets placed where it is), and
// the gate's label pulses. The gate remembers every object it handled, the clones it made
// included, so it never multiplies the same object twice; other gates still do.
#include <unordered_set>

#include "platform/core/Component.h"
#include "platform/graphics/Fwd.h"
#include "platform/physics2d/Bodies2D.h"
#include "platform/tween/Tween.h"

class Multiplier : public engine::Component, public engine::physics2d::TriggerReceiver2D {
  public:
    /// Authored: shows the factor ("2x"); pulses on every multiplication.
    engine::graphics::TextLabel* tmp = nullptr;
    /// Authored: an entering object leaves with multiplyCount - 1 clones.
    int multiplyCount = 2;
    /// The label's current punch, if any.
    engine::tween::TweenHandle pulseTween;
    /// Identities of the objects this gate has handled; only grows.
    std::unordered_set<int> TriggeredID;

    /// Restarts the label's punch from its rest scale.
    void Pulse();

    /// Writes the factor on the label (once: later changes of multiplyCount keep the text).
    void Wake() override;
    void OnTriggerEnter(engine::physics2d::Collider2D& other) override;
};
