#pragma once
// The container at the end of a stage: counts the bodies inside its trigger, shows
// "count/max", and eases the bar's bend toward the filled percentage. On the first frame the
// count reaches max it breaks the bar and removes itself and its label; a copy of the label
// showing the full count pops where it stood and fades, so the target is seen reached.
//
// The droplets that settle in the container become its still water (StillWater, added
// beside the counter when the level has none): they stay counted, and the break lets them
// fall as droplets again.
//
//   counting (from the first frame) -> broken (component and label gone)
#include "platform/core/Component.h"
#include "platform/graphics/Fwd.h"
#include "platform/physics2d/Bodies2D.h"

class StickBlend;
class StillWater;

class LevelEndDropletCounter : public engine::Component,
                               public engine::physics2d::TriggerReceiver2D {
  public:
    /// Authored: shows count, "/" and max.
    engine::graphics::TextLabel* tmp = nullptr;
    /// Bodies inside the trigger now (authored start value, then contacts).
    int count = 0;
    /// Authored: the target, at least 1.
    int max = 1;
    /// Authored: the bar under the container.
    ::StickBlend* StickBlend = nullptr;
    /// The eased bend weight, 0..100.
    float blendValue = 0;

    /// The filled percentage in whole percent (truncated), as the weight the bend eases to.
    float TargetWeight() const;

    /// The container's still water.
    ::StillWater* Water() const { return water_; }

    void Start() override;
    /// Eases the bend, then breaks the bar once count >= max.
    void Update() override;
    void OnAreaEntered(engine::physics2d::Collider2D& other) override;
    void OnAreaLeft(engine::physics2d::Collider2D& other) override;

    /// Seconds the copy showing the full count stays before it is gone.
    static constexpr float kFullCountSeconds = 1.8f;
    /// World units it stands nearer the camera than the label did.
    static constexpr float kFullCountFront = 2.0f;

  private:
    void ShowCount();
    ::StillWater* water_ = nullptr;
    void PopFullCount();
};
