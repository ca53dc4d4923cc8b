#pragma once
// What a liquid has and a pile of droplets lacks: a surface that levels. Droplets settle
// like sand, each resting in the dip between two below, and keep the slope where the stream
// landed; this component, beside a container's trigger area, pushes the droplets of the top
// layer down the surface's slope (measured in columns `Column` metres wide, a few either
// side) by `Gain` times gravity, enough to lift them out of their dips, as a liquid's weight
// would move its surface. It starts once no droplet has come in for half a second (while a
// stream lands the surface is splash anyway), and once the surface is level to within
// `Tolerance` it leaves the droplets alone, so they come to rest and sleep.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics2d/Bodies2D.h"

class LiquidLeveller : public engine::Component, public engine::physics2d::TriggerReceiver2D {
  public:
    /// Authored: width of a column of the surface, metres (a couple of droplets).
    float Column = 0.4f;
    /// Authored: how far apart the highest and lowest column may stand when level, metres.
    float Tolerance = 0.2f;
    /// Authored: the push along the surface, as a share of gravity (more sloshes).
    float Gain = 0.3f;

    /// Droplets inside the trigger area now (as of the last step: a droplet destroyed inside
    /// is forgotten at the next).
    int Inside() const { return static_cast<int>(droplets_.size()); }

    void Wake() override;
    void OnAreaEntered(engine::physics2d::Collider2D& other) override;
    void OnAreaLeft(engine::physics2d::Collider2D& other) override;
    void Step() override;

  private:
    struct Droplet {
        int id;
        engine::physics2d::Rigidbody2D* body;
        std::weak_ptr<engine::Component> ref;  // a droplet destroyed inside never leaves
    };
    void Forget(int id);
    std::vector<Droplet> droplets_;
    std::unordered_map<int, std::size_t> index_;  // instance id -> place in droplets_
    std::vector<float> tops_;                     // the three highest droplets of each column
    std::vector<float> surface_;                  // each column's surface height
    int dropletLayer_ = -1;
    double lastEnter_ = 0;  // game time a droplet last came in
};
