#pragma once
// A gate in the course: every object that enters its trigger for the first time makes a
// splat and leaves with multiplyCount - 1 clones (pooled droplets placed where it is), and
// the gate's label pulses. The gate remembers every object it handled, the clones it made
// included, so it never multiplies the same object twice; other gates still do. Each clone
// it makes is announced (Cloned), for whoever sounds or counts the gates.
#include "app/play/IdSet.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/graphics/Fwd.h"
#include "platform/physics2d/Bodies2D.h"
#include "platform/tween/Tween.h"

namespace droplets {
struct RunStats;
}

class Multiplier : public engine::Component, public engine::physics2d::TriggerReceiver2D {
  public:
    /// Authored: shows the factor ("2x"); pulses on every multiplication.
    engine::graphics::TextLabel* tmp = nullptr;
    /// Authored: an entering object leaves with multiplyCount - 1 clones.
    int multiplyCount = 2;
    /// The label's current punch, if any.
    engine::tween::TweenHandle pulseTween;
    /// Identities of the objects this gate has handled; only grows. Room is made at the
    /// start for every droplet copy there is then, so the pour does not reach the heap.
    IdSet TriggeredID;

    /// Restarts the label's punch from its rest scale.
    void Pulse();

    /// Raised for every clone this gate makes, right after it is placed: the gate, the clone.
    engine::EventView<const Multiplier&, engine::GameObject&> Cloned() { return cloned_; }

    /// Writes the factor on the label (once: later changes of multiplyCount keep the text).
    void Wake() override;
    /// Makes room in TriggeredID for the droplet copies the pool holds (every emitter has
    /// preloaded its own by now).
    void Start() override;
    void OnAreaEntered(engine::physics2d::Collider2D& other) override;

  private:
    engine::Event<const Multiplier&, engine::GameObject&> cloned_;
    droplets::RunStats* runStats_ = nullptr;  // the engine's, found at Wake: none made mid-pour
};
