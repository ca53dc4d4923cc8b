#pragma once
// The back-and-forth of the level's moving parts: a sine of the time they have run.
#include <cmath>
#include <numbers>

/// sin of a full turn every `period` seconds, shifted by `phase` turns, after `elapsed`
/// seconds: -1..1.
inline float SwingAt(double elapsed, float period, float phase) {
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * (elapsed / period + phase)));
}
