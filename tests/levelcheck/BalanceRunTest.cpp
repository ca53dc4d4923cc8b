// level_check itself on level 1 with its target moved: as shipped the balance holds; with the
// target at 97 % or at 40 % of what the best steering delivers it exits non-zero and names
// the rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the level_check program as a child process and judges it by its exit code and its two
// output streams. The first run, on the shipped assets, yields the target and the best delivery;
// the later runs use copies of the assets whose target is rewritten to a share of that best. The
// shipped run has to pass first, since the other runs are built from its numbers.
constexpr const char* kLevel = "resources/Levels/1.json";

class BalanceRunTest : public ::testing::Test {
  protected:
    ~BalanceRunTest() override { fs::remove_all(dir_); }

    struct Run {
        // Stays -1 when the program did not exit by itself, for example when a signal ended it.
        int exit = -1;
        std::string out, err;
    };

    /// level_check --delivered on level 1 of `assets`.
    Run Check(const fs::path& assets) {
        const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
        // The single quotes keep paths with spaces whole. Output and errors go to separate files,
        // which each run overwrites, so they are read back before Check returns.
        const std::string command = "'" + std::string(LEVEL_CHECK_BIN) +
                                    "' --delivered --level 1 --assets '" + assets.string() +
                                    "' >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        Run r;
        // std::system returns a wait status, not the exit code, so it has to be unpacked.
        r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = test_support::ReadBytes(out);
        r.err = test_support::ReadBytes(err);
        return r;
    }

    /// A copy of the assets with level 1's target set to `target`.
    fs::path WithTarget(int shipped, int target) {
        const fs::path assets = dir_ / ("assets-" + std::to_string(target));
        fs::copy(DROPLETS_SOURCE_ASSETS, assets, fs::copy_options::recursive);
        std::string text = test_support::ReadBytes(assets / kLevel);
        const std::string from = "\"max\": " + std::to_string(shipped);
        const auto at = text.find(from);
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function returning void.
        EXPECT_NE(at, std::string::npos) << kLevel << " holds no " << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), "\"max\": " + std::to_string(target));
        test_support::WriteBytes(assets / kLevel, text);
        return assets;
    }

    fs::path dir_ = test_support::MakeTempDir("balance-run");
};

TEST_F(BalanceRunTest, TheCheckFailsATargetTooNearOrTooFarBelowTheBestDelivery) {
    const Run shipped = Check(DROPLETS_SOURCE_ASSETS);
    ASSERT_EQ(shipped.exit, 0) << shipped.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(shipped.out, m,
                                  std::regex(R"(@delivered 1 stage 1 target (\d+) best (\d+))")))
        << shipped.out;
    const int target = std::stoi(m[1]), best = std::stoi(m[2]);
    for (const double share : {0.97, 0.40}) {
        SCOPED_TRACE(share);
        // With a best of 258, 0.97 gives 250.26, so 250, and 0.40 gives 103.2, so 103. The
        // message's percentage is worked out again from the rounded target: 250 / 258 is 97 %.
        const int moved = static_cast<int>(std::lround(share * best));
        const Run r = Check(WithTarget(target, moved));
        EXPECT_NE(r.exit, 0);
        EXPECT_NE(r.err.find("level 1 stage 1: target " + std::to_string(moved) + " is " +
                             std::to_string(static_cast<int>(std::lround(100.0 * moved / best))) +
                             " % of the " + std::to_string(best) +
                             " the best steering delivers; the balance rule wants 60 % to 85 %"),
                  std::string::npos)
            << r.err;
    }
}

}  // namespace
