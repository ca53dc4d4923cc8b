// The hook the browser build persists its data folder from: it must hear of every file
// that reached the disk, and of nothing that did not.
#include <gtest/gtest.h>

#include <vector>

#include "platform/storage/AtomicFile.h"
#include "tests/support/TempDir.h"

namespace engine::storage {
namespace {

using namespace test_support;

std::vector<std::filesystem::path> heard;

void Record(const std::filesystem::path& file) {
    heard.push_back(file);
}

class AfterWriteHookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        heard.clear();
        SetAfterWriteHook(Record);
    }
    void TearDown() override {
        SetAfterWriteHook(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir = MakeTempDir("storage");
};

TEST_F(AfterWriteHookTest, HearsEachWriteAndMoveThatHappenedAndNoFailure) {
    const auto save = dir / "save.dat";
    ASSERT_TRUE(WriteFileAtomic(save, "one"));
    ASSERT_TRUE(MoveFileAside(save));
    EXPECT_FALSE(MoveFileAside(dir / "missing.dat"));
    WriteBytes(dir / "plain", "a file where a folder should be");
    EXPECT_FALSE(WriteFileAtomic(dir / "plain" / "file", "x"));
    EXPECT_EQ(heard, (std::vector<std::filesystem::path>{save, DamagedPath(save)}));
}

TEST_F(AfterWriteHookTest, IsSilentOnceRemoved) {
    SetAfterWriteHook(nullptr);
    ASSERT_TRUE(WriteFileAtomic(dir / "settings.json", "{}"));
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace engine::storage
