#pragma once
// Each test gets its own data folder, a fresh settings store and a memory log.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace data_test {

/// The JSON text of a new player's record.
inline constexpr std::string_view kNewPlayerText =
    R"({"userName":"Player","progress":{"UpgradeCount":1,"level":1,"XP":0,"Money":0},)"
    R"("config":{"Music":true,"Vibration":true}})";

using test_support::ReadBytes;
using test_support::WriteBytes;

inline std::size_t CountEntries(const std::filesystem::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

/// Caps the size of files this process writes, so writes fail part way as on a full
/// disk; works for root too, unlike folder modes.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

class DataDirTest : public ::testing::Test {
  protected:
    engine::Engine engine;  // the data folder and settings store are its state
    void SetUp() override {
        dir = test_support::MakeTempDir("data");
        ASSERT_FALSE(dir.empty());
        engine::storage::SetDataDir(engine, dir);
        engine::log::ClearSinks();
        engine::log::AddSink(logged);
    }
    void TearDown() override {
        engine::log::ClearSinks();
        std::filesystem::remove_all(dir);
    }

    std::vector<std::string> Lines() const { return logged->Lines(); }
    std::vector<std::string> LinesAt(engine::log::Level level) const {
        std::vector<std::string> out;
        for (const auto& e : logged->entries)
            if (e.level == level) out.push_back(e.line);
        return out;
    }
    std::filesystem::path SavePath() const { return dir / "PlayerProgress_{0}.dat"; }

    std::filesystem::path dir;
    std::shared_ptr<engine::log::MemorySink> logged = std::make_shared<engine::log::MemorySink>();
};

}  // namespace data_test
