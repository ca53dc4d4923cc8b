#pragma once
// Makes the loudest, biggest moment of a level of every bar that breaks: the camera shakes
// (through the authored shaker's Shake()), a burst of splats in the liquid's colour runs
// along the bar, glass shards and confetti in the level's colours fly up from it, the
// break sound plays through the throttled break group and the break's own double pulse is
// felt. The bars are found at run time, so it sits in the game scene and serves every
// level; a bar's break is its broken replacement switching on.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class AudioGroups;
class BreakBurst;
class CameraShaker;
class ParticleManager;

class BreakMoment : public engine::Component {
  public:
    /// Injected: the break group.
    ::AudioGroups* AudioGroups = nullptr;
    /// Injected: the splats.
    ::ParticleManager* ParticleManager = nullptr;
    /// Authored: the shaker on the game camera.
    CameraShaker* Shaker = nullptr;
    /// Authored: splats in the burst, spread evenly along the bar.
    int Splats = 9;
    /// Authored, may be empty: the shards and confetti.
    ::BreakBurst* Burst = nullptr;

    /// How many breaks it has made a moment of.
    int Moments() const { return moments_; }

    void Start() override;
    void Update() override;

  private:
    struct Bar {
        int broken;                // instance id of the replacement the break switches on
        engine::Vec3 left, right;  // the bar's ends, world
        bool done;
    };
    void FindBars();
    void FindColours();
    void Celebrate(const Bar& bar);

    std::vector<Bar> bars_;
    std::vector<engine::Color> colours_;  // the confetti's: the level's own, made vivid
    int moments_ = 0;
};
