#pragma once
// Turns the spout on when the match starts: the emitter itself only waits for its
// StartEmit switch, so the level wires the switch to the match with this component.
#include "platform/core/Component.h"
#include "platform/core/Connection.h"

class FluidEmitter;
class GameManager;

class EmitOnMatchStart : public engine::Component {
  public:
    /// Authored: the spout to switch on.
    FluidEmitter* Emitter = nullptr;
    /// Authored: seconds of game time between the match start and the pour.
    float Delay = 0.0f;
    /// Injected: the match owner.
    ::GameManager* GameManager = nullptr;

    void Start() override;
    void Update() override;

  private:
    bool matchStarted_ = false;
    double waited_ = 0;
    engine::Connection matchStart_;
};
