// The data folder turned hostile: read-only, missing and not creatable, full. The game
// must say so once, clearly, and play on; a record it could read stays as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <memory>

#include "app/data/SaveFileFormat.h"
#include "tests/reliability/GameRun.h"
#include "tests/reliability/ScratchDir.h"
#include "tests/support/Requirement.h"
#include "tests/support/TmpfsMount.h"

namespace {

namespace fs = std::filesystem;
using reliability_test::GameRun;
using reliability_test::ReadBytes;
using reliability_test::RunGame;
using reliability_test::ScratchDir;
using reliability_test::WriteBytes;

constexpr int kFrames = 300;
// What cannot be kept: a fresh start writes the settings and a new player's save file; a
// start with a stored record only writes the settings.
const std::vector<std::string> kSettingsAndSave = {"settings store", "Cannot save user data"};
const std::vector<std::string> kSettingsOnly = {
    "settings store"};  // five seconds of play: the game scene loads at one second

const std::string kStoredText =
    R"({"userName":"Ada","progress":{"UpgradeCount":1,"level":4,"XP":30,"Money":12},)"
    R"("config":{"Music":false,"Vibration":true}})";

// Fills a file system up to its last byte.
void Fill(const fs::path& dir) {
    std::ofstream filler(dir / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
    std::ofstream(dir / "filler-tail", std::ios::binary) << 'x';  // the last partial block
}

void WriteStoredRecord(const fs::path& dir) {
    WriteBytes(dir / "PlayerProgress_{0}.dat", Telvo::Utils::EncodeSaveFile(kStoredText));
    WriteBytes(dir / "settings.json", R"({"AppLoading":1,"NewUI":1,"UserContent":1})");
}

class HostileDiskTest : public ::testing::Test {
  protected:
    /// A small tmpfs of `bytes` at scratch/<name>; empty when mounting is not allowed here
    /// (no CAP_SYS_ADMIN): no other way makes a folder root cannot write.
    fs::path Tmpfs(const std::string& name, std::size_t bytes) {
        auto mount = std::make_unique<test_support::TmpfsMount>(scratch_.path() / name, bytes);
        if (!mount->mounted()) return Skip(mount->error());
        mounts_.push_back(std::move(mount));
        return mounts_.back()->path();
    }
    /// Makes a mounted tmpfs read-only, which binds root as well.
    void MakeReadOnly(const fs::path& dir) {
        for (const auto& m : mounts_) {
            if (m->path() == dir) {
                ASSERT_TRUE(m->MakeReadOnly()) << m->error();
            }
        }
        ASSERT_FALSE(std::ofstream(dir / "probe")) << "the folder is still writable";
    }

    /// The run went on to the end and loaded the game scene. stderr said what failed: one
    /// line for each file of the data folder that could not be kept, each naming the folder
    /// and the reason; `required` are the starts of lines that must be among them.
    void ExpectPlayGoesOn(const GameRun& run, const fs::path& data, const std::string& reason,
                          const std::vector<std::string>& required) {
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_TRUE(run.Logged("Loading Scene => Game")) << "the game scene never loaded";
        const auto lines = run.ErrorLines();
        for (const std::string& line : lines) {
            EXPECT_NE(line.find(data.string()), std::string::npos) << line;
        }
        for (const std::string& part : required) {
            const auto has = [&](const std::string& l) {
                return l.find(part) != std::string::npos;
            };
            ASSERT_EQ(std::count_if(lines.begin(), lines.end(), has), 1)
                << "wanted once: " << part << "\n"
                << run.errors;
            const auto found = std::find_if(lines.begin(), lines.end(), has);
            EXPECT_NE(found->find(reason), std::string::npos) << *found;
        }
        // Other writers of the data folder (the analytics log) may add one line each.
        EXPECT_LE(lines.size(), required.size() + 1) << run.errors;
    }

    ScratchDir scratch_;

  private:
    fs::path Skip(const std::string& why) {
        skipped_ = why;
        return {};
    }

  protected:
    std::string skipped_;
    std::vector<std::unique_ptr<test_support::TmpfsMount>> mounts_;
};

#define SKIP_IF_NO_MOUNTS(dir) \
    DROPLETS_REQUIRE(!(dir).empty(), "the right to mount a tmpfs: " + skipped_)

TEST_F(HostileDiskTest, ReadOnlyEmptyDataDirStartsANewPlayerInMemory) {
    const fs::path data = Tmpfs("ro", 64 * 1024);
    SKIP_IF_NO_MOUNTS(data);
    MakeReadOnly(data);
    const GameRun run = RunGame(kFrames, {"--data-dir", data.string()});
    ExpectPlayGoesOn(run, data, "Read-only file system", kSettingsAndSave);
    EXPECT_TRUE(fs::is_empty(data));
}

TEST_F(HostileDiskTest, ReadOnlyDataDirKeepsAndUsesTheStoredRecord) {
    const fs::path data = Tmpfs("ro-stored", 64 * 1024);
    SKIP_IF_NO_MOUNTS(data);
    WriteStoredRecord(data);
    const std::string before = ReadBytes(data / "PlayerProgress_{0}.dat");
    MakeReadOnly(data);
    const GameRun run = RunGame(kFrames, {"--data-dir", data.string()});
    ExpectPlayGoesOn(run, data, "Read-only file system", kSettingsOnly);
    EXPECT_TRUE(run.Logged("Load user data from storage"));
    EXPECT_FALSE(run.Logged("Save user data to local storage")) << "the stored record was replaced";
    EXPECT_EQ(ReadBytes(data / "PlayerProgress_{0}.dat"), before);
}

TEST_F(HostileDiskTest, DataDirThatCannotBeCreatedStartsANewPlayerInMemory) {
    WriteBytes(scratch_.path() / "a-file", "not a folder");
    const fs::path data = scratch_.path() / "a-file" / "data";  // ENOTDIR, for root too
    const GameRun run = RunGame(kFrames, {"--data-dir", data.string()});
    ExpectPlayGoesOn(run, data, "Not a directory", kSettingsAndSave);
}

TEST_F(HostileDiskTest, FullDiskStartsANewPlayerInMemory) {
    const fs::path data = Tmpfs("full", 64 * 1024);
    SKIP_IF_NO_MOUNTS(data);
    Fill(data);
    const GameRun run = RunGame(kFrames, {"--data-dir", data.string()});
    ExpectPlayGoesOn(run, data, "No space left on device", kSettingsAndSave);
    EXPECT_FALSE(fs::exists(data / "PlayerProgress_{0}.dat"));
}

TEST_F(HostileDiskTest, FullDiskKeepsAndUsesTheStoredRecord) {
    const fs::path data = Tmpfs("full-stored", 64 * 1024);
    SKIP_IF_NO_MOUNTS(data);
    WriteStoredRecord(data);
    const std::string before = ReadBytes(data / "PlayerProgress_{0}.dat");
    Fill(data);
    const GameRun run = RunGame(kFrames, {"--data-dir", data.string()});
    ExpectPlayGoesOn(run, data, "No space left on device", kSettingsOnly);
    EXPECT_TRUE(run.Logged("Load user data from storage"));
    EXPECT_EQ(ReadBytes(data / "PlayerProgress_{0}.dat"), before);
    EXPECT_EQ(ReadBytes(data / "settings.json"), R"({"AppLoading":1,"NewUI":1,"UserContent":1})");
}

// Where mounting is not allowed, a file size limit makes every write fail part way as a
// full disk does (EFBIG instead of ENOSPC), for root too.
TEST_F(HostileDiskTest, WritesFailingPartWayKeepTheStoredRecord) {
    const fs::path data = scratch_.path() / "limited";
    fs::create_directories(data);
    WriteStoredRecord(data);
    const std::string before = ReadBytes(data / "PlayerProgress_{0}.dat");
    const GameRun run = RunGame(kFrames, {"--data-dir", data.string()}, [] {
        std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    ExpectPlayGoesOn(run, data, "File too large", kSettingsOnly);
    EXPECT_TRUE(run.Logged("Load user data from storage"));
    EXPECT_EQ(ReadBytes(data / "PlayerProgress_{0}.dat"), before);
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos)
            << "temporary left behind: " << e.path();
}

}  // namespace
