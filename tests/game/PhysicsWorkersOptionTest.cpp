// --physics-workers on the command line: a count from 1 to 16, or the default (0: the
// machine's cores, at most 4); anything else stops with the usage exit code.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace game_test {
namespace {

TEST(PhysicsWorkersOption, TakesOneToSixteenAndRefusesTheRest) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> exit;  // nothing: the run goes on
        int workers;
    };
    const std::vector<Case> cases = {
        {{}, std::nullopt, 0},
        {{"--physics-workers", "1"}, std::nullopt, 1},
        {{"--physics-workers", "4"}, std::nullopt, 4},
        {{"--physics-workers", "16"}, std::nullopt, 16},
        {{"--physics-workers", "0"}, 2, 0},
        {{"--physics-workers", "17"}, 2, 0},
        {{"--physics-workers", "two"}, 2, 0},
        {{"--physics-workers"}, 2, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"droplets"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        droplets::Options o;
        testing::internal::CaptureStderr();
        const std::optional<int> exit =
            droplets::ParseOptions(static_cast<int>(argv.size()), argv.data(), o);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(exit, c.exit) << (c.args.empty() ? "no option" : c.args.back());
        if (!exit) {
            EXPECT_EQ(o.physicsWorkers, c.workers);
        }
    }
}

}  // namespace
}  // namespace game_test
