/*
 * Subscribes to the input system's finger events on construction and stores them in arrival order,
 * so a test feeds events, ticks the engine and then reads the list.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

// An engine at a fixed 1/60 s a frame with an input system that records every gesture.
struct InputTest : ::testing::Test {
    static constexpr double kDt = 1.0 / 60.0;
    engine::Engine engine{engine::Engine::Config{kDt, false}};
    // Needs the engine above to be built first.
    engine::input::InputSystem& input = engine::input::Install(engine);

    struct Gesture {
        bool down;
        int index;
        engine::Vec2 pos;
        float held;
    };
    std::vector<Gesture> gestures;
    engine::Connection downHeard, upHeard;

    InputTest() {
        downHeard = input.onFingerDown().Subscribe([this](int i, engine::Vec2 p) {
            gestures.push_back({true, i, p, 0});
        });
        // The held time is known only at the release, so press entries carry 0.
        upHeard = input.onFingerUp().Subscribe([this](int i, engine::Vec2 p, float h) {
            gestures.push_back({false, i, p, h});
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick();
    }
};
