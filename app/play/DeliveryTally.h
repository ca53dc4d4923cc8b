#pragma once
// What a container took in, kept past its break: the counter's count when the bar broke,
// and every body that has entered the container's trigger area since (the flood still
// pouring in through the broken glass). The counter adds it at the break; the win panel
// reads it to show what was delivered against the target.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/physics2d/Bodies2D.h"

class DeliveryTally : public engine::Component, public engine::physics2d::TriggerReceiver2D {
  public:
    /// Bodies delivered: the count at the break, then one more for each that enters.
    int delivered = 0;
    /// The container's target.
    int target = 1;
    /// Which break came later: higher is later.
    std::int64_t order = 0;

    void OnAreaEntered(engine::physics2d::Collider2D& other) override;
};

/// What the player delivered to a container, against its target.
struct LevelScore {
    int delivered = 0;
    int target = 0;
    bool found = false;
};

/// The last broken container's tally (the level's end, once it is won).
LevelScore LastDelivery(engine::Engine& engine);
/// The container of the stage still being played: the highest unbroken one (stages are
/// stacked downward), its count against its target.
LevelScore CurrentStageCount(engine::Engine& engine);
