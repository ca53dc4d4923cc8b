#pragma once
// Gives every gate entry its sound: each droplet a gate multiplies for the first time asks
// the throttled positive group for one play (its cap and spacing keep a flood pleasant).
// The gates are found at run time, so it sits in the game scene and serves every level; a
// gate's entries are read from the identities it has handled, which grow by the entering
// droplet and its clones.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

class AudioGroups;
class Multiplier;

class GateChime : public engine::Component {
  public:
    /// Injected: the positive group.
    ::AudioGroups* AudioGroups = nullptr;

    /// Plays asked for so far.
    int Chimes() const { return chimes_; }

    void Start() override;
    void Update() override;

  private:
    struct Gate {
        std::weak_ptr<engine::Component> gate;  // a Multiplier
        std::size_t handled;                    // TriggeredID's size when last looked at
    };
    std::vector<Gate> gates_;
    int chimes_ = 0;
};
