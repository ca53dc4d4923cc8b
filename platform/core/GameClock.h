#pragma once
// The engine's clock: advances its FrameTime once per frame.
#include <chrono>

#include "platform/core/Time.h"

namespace engine {

/// Advances a FrameTime once per frame, from the steady clock or by a fixed amount.
class GameClock {
  public:
    GameClock();
    /// Starts a frame; `fixedDt` > 0 makes it last exactly that many seconds.
    void Advance(double fixedDt);
    FrameTime& time() { return time_; }
    const FrameTime& time() const { return time_; }

  private:
    FrameTime time_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_;
    bool firstFrame_ = true;
};

}  // namespace engine
