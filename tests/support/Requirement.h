#pragma once
// Tests that need something of the machine (a GL context, the right to mount, a sound
// backend) skip where it is missing, so a developer's machine without it still runs the
// rest. Under CI=true nothing may be missing: the test fails with one line naming what.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace test_support {

inline bool OnCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

/// `what` on one line.
inline std::string OneLine(std::string what) {
    for (char& c : what)
        if (c == '\n' || c == '\r') c = ' ';
    return what;
}

}  // namespace test_support

/// Goes on when `available` holds; otherwise skips the test, or fails it under CI=true,
/// with one line naming `what` is missing. Use in a test body or SetUp.
#define DROPLETS_REQUIRE(available, what)                                         \
    if (available) {                                                              \
    } else if (test_support::OnCi())                                              \
        GTEST_FAIL() << "missing under CI=true: " << test_support::OneLine(what); \
    else                                                                          \
        GTEST_SKIP() << "missing: " << test_support::OneLine(what)
