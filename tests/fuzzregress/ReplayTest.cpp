// Inputs the fuzzers once found a fault with (at least one per target), and the seeds they
// start from, must pass the same entry points in the normal build. A saved input comes with the
// verdict its reader must reach (<input>.verdict, one line, see FuzzEntries.h): a reader that
// crashes again fails, and so does one that reads the input wrongly without a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/FuzzEntries.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kVerdictSuffix = ".verdict";

struct Target {
    std::string name;
    std::string (*entry)(std::string_view);
};

void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

const Target kTargets[] = {
    {"savefile", fuzz::SaveFileInput},
    {"settings", fuzz::SettingsInput},
    {"scene", fuzz::SceneInput},
};

/// The inputs of a folder: every file but hidden ones and verdicts.
std::vector<fs::path> InputsIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name[0] != '.' && !name.ends_with(kVerdictSuffix))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The verdict a saved input must get, without its line end; empty when none is written.
std::string ExpectedVerdict(const fs::path& input) {
    std::string text = ReadBytes(input.string() + kVerdictSuffix);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

/// Runs one input; the verdict, or none when the entry threw.
std::optional<std::string> Replay(const Target& target, const fs::path& input) {
    try {
        return target.entry(ReadBytes(input));
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    return std::nullopt;
}

class ReplayTest : public ::testing::TestWithParam<Target> {};

TEST_P(ReplayTest, EverySavedInputGetsItsVerdict) {
    // A folder moved away or emptied would pass this test with nothing replayed.
    const fs::path dir = fs::path(DROPLETS_FUZZ_DIR) / "regressions" / GetParam().name;
    const auto inputs = InputsIn(dir);
    ASSERT_FALSE(inputs.empty()) << "no saved inputs in " << dir.string();
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        const std::string expected = ExpectedVerdict(input);
        const auto verdict = Replay(GetParam(), input);
        if (!verdict) continue;
        if (expected.empty())
            ADD_FAILURE() << "no " << kVerdictSuffix << " file beside the input; this build's "
                          << "verdict: " << *verdict;
        else
            EXPECT_EQ(*verdict, expected);
    }
}

TEST_P(ReplayTest, EverySeedPasses) {
    const auto seeds = InputsIn(fs::path(DROPLETS_FUZZ_DIR) / "corpus" / GetParam().name);
    EXPECT_FALSE(seeds.empty()) << "no seed corpus for " << GetParam().name;
    for (const fs::path& seed : seeds) {
        SCOPED_TRACE(seed.string());
        const auto verdict = Replay(GetParam(), seed);
        // A seed that no reader accepts explores nothing past the rejection.
        if (verdict) {
            EXPECT_NE(verdict->find("accepted"), std::string::npos) << *verdict;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, ReplayTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return info.param.name; });

}  // namespace
