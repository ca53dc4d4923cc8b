#pragma once
// Test helpers that run an engine's frames: a fixed number, or until a condition holds.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"

namespace test_support {

inline void TickFrames(engine::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick();
}

/// Ticks until `done` holds, at most `limit` frames (a failure if it never does); returns the
/// frames it took.
inline int TickUntil(engine::Engine& engine, const std::function<bool()>& done, int limit) {
    int n = 0;
    while (!done() && n < limit) {
        engine.Tick();
        ++n;
    }
    EXPECT_TRUE(done()) << "still waiting after " << limit << " frames";
    return n;
}

}  // namespace test_support
