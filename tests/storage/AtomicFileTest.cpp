/*
 * Runs the atomic file functions on real files in a temporary folder that is made for each test
 * and removed after it. Successful writes must replace the target whole; failed ones must return
 * false with a reason and leave the old bytes alone. Counting the folder's entries afterwards is
 * how the tests notice a temporary file left beside the target. The last two tests cover moving a
 * damaged file aside and sweeping up temporaries by the process id in their names.
 */
#include "platform/storage/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <unistd.h>

#include <csignal>
#include <fstream>

#include "tests/support/Requirement.h"
#include "tests/support/TempDir.h"
#include "tests/support/TmpfsMount.h"

namespace engine::storage {
namespace {

using namespace test_support;

class AtomicFileTest : public ::testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir = MakeTempDir("storage");
};

TEST_F(AtomicFileTest, WritesBinaryBytesCreatingMissingFoldersAndReadsThemBack) {
    // The explicit length keeps the bytes after the NUL; without it the string would end after
    // "a".
    const std::string bytes("a\0b\xff\n", 5);
    const auto target = dir / "new" / "deeper" / "file.bin";
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(target, bytes, &error)) << error;
    EXPECT_EQ(ReadFile(target), bytes);
    // An existing but empty file must read back as an empty string, which differs from the nullopt
    // that a missing file gives.
    ASSERT_TRUE(WriteFileAtomic(target, "", &error)) << error;
    EXPECT_EQ(ReadFile(target), "");
    EXPECT_EQ(CountEntries(target.parent_path()), 1u) << "a temporary file was left behind";
}

TEST_F(AtomicFileTest, ReplacesAnExistingFileWhole) {
    const auto target = dir / "save.dat";
    // The old content is longer than the new, so writing over it in place without truncating would
    // leave a tail of x's.
    WriteBytes(target, std::string(1000, 'x'));
    ASSERT_TRUE(WriteFileAtomic(target, "short"));
    EXPECT_EQ(ReadBytes(target), "short");
    EXPECT_EQ(CountEntries(dir), 1u);
}

TEST_F(AtomicFileTest, ReadFileGivesNoneForMissingFilesAndFolders) {
    EXPECT_EQ(ReadFile(dir / "missing"), std::nullopt);
    EXPECT_EQ(ReadFile(dir), std::nullopt);
}

// Targets that cannot be written, whatever the user's rights (the tests may run as root).
TEST_F(AtomicFileTest, UnwritableTargetsFailWithAReasonAndNoLeftovers) {
    WriteBytes(dir / "plain-file", "keep");
    // The inner folder makes the target non-empty, and it is the one entry counted in a-folder at
    // the end.
    std::filesystem::create_directories(dir / "a-folder" / "inside");
    const struct {
        const char* name;
        std::filesystem::path target;
    } cases[] = {
        {"folder below a regular file", dir / "plain-file" / "sub" / "save.dat"},
        {"target is a non-empty folder", dir / "a-folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(WriteFileAtomic(c.target, "bytes", &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(ReadBytes(dir / "plain-file"), "keep");
    // Just plain-file and a-folder; a leftover temporary would make it three.
    EXPECT_EQ(CountEntries(dir), 2u);
    EXPECT_EQ(CountEntries(dir / "a-folder"), 1u);
}

// A file size limit makes write() fail part way, like a full disk does.
TEST_F(AtomicFileTest, WriteFailingPartWayLeavesTheOldFileAndNoTemporary) {
    const auto target = dir / "save.dat";
    WriteBytes(target, "old record");
    // By default SIGXFSZ ends the process. While it is ignored, a write past the limit fails with
    // an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    // Only the soft limit is lowered, so it can be raised again without privileges. The 10 bytes
    // of the old record fit under 64, the 4096 new ones do not.
    limited.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::string error;
    // The result is stored and checked later, because the limit and the signal handler apply to
    // the whole process and must be restored before any check can fail.
    const bool written = WriteFileAtomic(target, std::string(4096, 'n'), &error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(target), "old record");
    EXPECT_EQ(CountEntries(dir), 1u) << "the temporary file was not removed";
}

// A read-only mount, not a folder mode: modes do not bind root, and the tests run as root
// in CI.
TEST_F(AtomicFileTest, ReadOnlyFolderFailsAndKeepsTheOldFile) {
    // Local to the test body, so this object is destroyed before TearDown removes dir, which
    // contains the mount point.
    TmpfsMount disk(dir / "disk", 64 * 1024);
    DROPLETS_REQUIRE(disk.mounted(), "the right to mount a tmpfs: " + disk.error());
    const auto target = disk.path() / "save.dat";
    // The old file has to be written before the mount turns read-only.
    WriteBytes(target, "old");
    ASSERT_TRUE(disk.MakeReadOnly()) << disk.error();
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(target, "new", &error));
    // The reason must mention the temporary file.
    EXPECT_NE(error.find("temporary"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(CountEntries(disk.path()), 1u);
}

TEST_F(AtomicFileTest, MoveFileAsideReplacesAnEarlierDamagedCopy) {
    const auto file = dir / "settings.json";
    WriteBytes(DamagedPath(file), "older damage");
    WriteBytes(file, "new damage");
    std::string error;
    ASSERT_TRUE(MoveFileAside(file, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(file));
    // The copy was placed through DamagedPath but is read by its literal name, which pins the
    // ".damaged" suffix.
    EXPECT_EQ(ReadBytes(dir / "settings.json.damaged"), "new damage");
    EXPECT_FALSE(MoveFileAside(file, &error));  // nothing left to move
    EXPECT_FALSE(error.empty());
}

TEST_F(AtomicFileTest, TemporariesOfDeadProcessesAreRemovedOthersKept) {
    // A pid that cannot be running (above the kernel's limit) and this process's own.
    const std::string dead = dir.string() + "/PlayerProgress_{0}.dat.tmp999999999-0-7";
    const std::string mine =
        dir.string() + "/settings.json.tmp" + std::to_string(::getpid()) + "-0-1";
    for (const std::string& f :
         {dead, mine, dir.string() + "/notes.tmp", dir.string() + "/a.tmpx-1"})
        std::ofstream(f) << "x";
    // Only the first name counts as stale. The second carries this process's own pid, notes.tmp
    // has nothing after ".tmp", and a.tmpx-1 has a letter where the pid would start.
    EXPECT_EQ(RemoveStaleTemporaries(dir), 1);
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(mine));
    EXPECT_TRUE(std::filesystem::exists(dir / "notes.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir / "a.tmpx-1"));
}

}  // namespace
}  // namespace engine::storage
