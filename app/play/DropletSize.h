#pragma once
// Gives each droplet its own size when it is switched on (spawned): its circle collider's
// authored radius scaled by a random factor in [MinScale, MaxScale]. Droplets all of one
// size stack into rows that hold a slope like a staircase, each one resting in the dimple
// of two below; a spread of sizes leaves no rows to rest on, so the liquid flows and levels.
// Only the collider changes: the liquid is drawn at the authored size.
#include "platform/core/Component.h"
#include "platform/physics2d/Fwd.h"

class DropletSize : public engine::Component {
  public:
    /// Authored: the smallest and largest share of the authored radius.
    float MinScale = 0.8f;
    float MaxScale = 1.2f;

    void Wake() override;
    void Enabled() override;

  private:
    engine::physics2d::CircleCollider2D* circle_ = nullptr;
    float authored_ = 0;
};
