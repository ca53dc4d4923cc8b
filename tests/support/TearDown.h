#pragma once
// Work for after the last test of the binary, while the process is still whole: shared
// fixtures (a GL context, a window) are destroyed there instead of left to the process's
// exit, so LeakSanitizer's check at exit sees what they leave behind.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace test_support {

/// Runs `work` once after the last test (as a global test environment's tear-down).
inline void TearDownAfterTheTests(std::function<void()> work) {
    struct AfterTheTests : ::testing::Environment {
        explicit AfterTheTests(std::function<void()> w) : work(std::move(w)) {}
        void TearDown() override { work(); }
        std::function<void()> work;
    };
    ::testing::AddGlobalTestEnvironment(new AfterTheTests(std::move(work)));
}

}  // namespace test_support
