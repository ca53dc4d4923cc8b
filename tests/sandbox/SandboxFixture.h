/*
 * Gives each test its own engine at 60 frames a second, with 3D physics and input installed and
 * the log kept in memory, so a test can tick frames and then count the lines that were logged.
 */
#pragma once
// An engine per test with 3D physics, input and a memory log.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics3d/Bodies3D.h"
#include "tests/support/Ticking.h"

namespace sandbox_test {

class SandboxTest : public ::testing::Test {
  protected:
    SandboxTest() {
        // The sinks belong to the whole process, not to this engine, so they are cleared on both
        // sides of a test.
        engine::log::ClearSinks();
        engine::log::AddSink(logged);
    }
    ~SandboxTest() override { engine::log::ClearSinks(); }

    void Tick(int frames = 1) { test_support::TickFrames(engine, frames); }
    long CountLine(const std::string& line) const {
        const auto lines = logged->Lines();
        return std::count(lines.begin(), lines.end(), line);
    }

    // Must stay above `physics` and `in`, which are installed into it as the members initialise in
    // order.
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
    engine::physics3d::Physics3DSystem& physics = engine::physics3d::Install(engine);
    engine::input::InputSystem& in = engine::input::Install(engine);
    std::shared_ptr<engine::log::MemorySink> logged = std::make_shared<engine::log::MemorySink>();
};

}  // namespace sandbox_test
