#pragma once
// Opens and closes a gate on a clock: the gate object is shown (and multiplies) for
// OpenSeconds, then hidden (droplets fall through its place unmultiplied) for ClosedSeconds,
// over and over. It sits on the gate's slot, a parent that stays to mark where the gate
// comes back. Runs on game time, so a pause holds it.
#include "platform/core/Component.h"
#include "platform/core/Fwd.h"

class GateShutter : public engine::Component {
  public:
    /// Authored: the gate it opens and closes.
    engine::GameObject* Gate = nullptr;
    /// Authored: seconds the gate stays open, then closed.
    float OpenSeconds = 3.0f;
    float ClosedSeconds = 3.0f;
    /// Authored: seconds into the cycle at the start (0: just opened).
    float Phase = 0.0f;

    /// Whether the gate is open now.
    bool IsOpen() const { return open_; }

    void Start() override;
    void Update() override;

  private:
    void Apply();
    double elapsed_ = 0;
    bool open_ = true;
};
