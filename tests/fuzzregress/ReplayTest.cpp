// Inputs the fuzzers once crashed on, and the seeds they start from, must pass the same
// entry points in the normal build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzEntries.h"

namespace {

struct Target {
    std::string name;
    void (*entry)(std::string_view);
};

const Target kTargets[] = {
    {"savefile", fuzz::SaveFileInput},
    {"settings", fuzz::SettingsInput},
    {"scene", fuzz::SceneInput},
};

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.')
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReplayTest : public ::testing::TestWithParam<Target> {};

TEST_P(ReplayTest, EverySavedInputAndSeedPasses) {
    const std::filesystem::path root = DROPLETS_FUZZ_DIR;
    const auto seeds = FilesIn(root / "corpus" / GetParam().name);
    EXPECT_FALSE(seeds.empty()) << "no seed corpus for " << GetParam().name;
    std::vector<std::filesystem::path> inputs = FilesIn(root / "regressions" / GetParam().name);
    inputs.insert(inputs.end(), seeds.begin(), seeds.end());
    for (const auto& file : inputs) {
        SCOPED_TRACE(file.string());
        try {
            GetParam().entry(ReadBytes(file));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, ReplayTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return info.param.name; });

}  // namespace
