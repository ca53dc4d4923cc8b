#pragma once
// An obstacle that eats droplets: every droplet (an object on the "Droplet" layer) that
// enters its trigger area is destroyed; other bodies pass. A destroyed droplet never comes
// back, so its identity, which the gates remember, is never handed out again: the pool makes
// a new copy in its place when it runs out.
#include "platform/core/Component.h"
#include "platform/physics2d/Bodies2D.h"

class DropletEater : public engine::Component, public engine::physics2d::TriggerReceiver2D {
  public:
    /// Droplets eaten so far.
    int eaten = 0;

    void Wake() override;
    void OnAreaEntered(engine::physics2d::Collider2D& other) override;

  private:
    int dropletLayer_ = -1;
};
