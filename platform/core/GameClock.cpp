/*
 * Turns steady-clock readings, or a fixed length, into the frame's deltas and running totals. Game
 * time is capped at maxDelta and then scaled, while real time takes the whole interval.
 */
#include "platform/core/GameClock.h"

#include <algorithm>
#include <chrono>

namespace engine {

GameClock::GameClock() : start_(std::chrono::steady_clock::now()), last_(start_) {}

void GameClock::Advance(double fixedDt) {
    const auto now = std::chrono::steady_clock::now();
    // The first frame measures zero, so set-up time between construction and the first Advance
    // does not enter game time.
    double real = firstFrame_ ? 0.0 : std::chrono::duration<double>(now - last_).count();
    if (fixedDt > 0) real = fixedDt;
    firstFrame_ = false;
    last_ = now;
    time_.realDelta = static_cast<float>(real);
    time_.delta = static_cast<float>(std::min<double>(real, time_.maxDelta) * time_.timeScale);
    time_.time += time_.delta;
    time_.realTime += real;
    time_.realSinceStart =
        fixedDt > 0 ? time_.realTime : std::chrono::duration<double>(now - start_).count();
    ++time_.frameCount;
}

}  // namespace engine
