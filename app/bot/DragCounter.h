#pragma once
// Counts the drags of a steering finger: a drag is a run of the steering target in one
// direction, and a new one starts each time the target turns back by more than `turn`
// metres from the furthest point of the last. Jitter smaller than that is no drag.
#include <cmath>

namespace droplets {

class DragCounter {
  public:
    explicit DragCounter(float turn = 0.3f) : turn_(turn) {}

    /// The steering target is now at x (metres).
    void Track(float x) {
        if (!started_) {
            started_ = true;
            extreme_ = x;
            return;
        }
        const float moved = x - extreme_;
        if (direction_ == 0 ? std::abs(moved) > turn_ : moved * direction_ > 0) {
            if (direction_ == 0) ++drags_;
            direction_ = moved > 0 ? 1 : -1;
            extreme_ = x;
        } else if (direction_ != 0 && -moved * direction_ > turn_) {
            ++drags_;
            direction_ = -direction_;
            extreme_ = x;
        }
    }
    int drags() const { return drags_; }
    bool started() const { return started_; }

  private:
    float turn_;
    bool started_ = false;
    float extreme_ = 0;
    int direction_ = 0;  // +1 right, -1 left, 0 not moved yet
    int drags_ = 0;
};

}  // namespace droplets
