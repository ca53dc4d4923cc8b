/*
 * Tests the integer key-value store kept in settings.json, mostly by changing it through one
 * SettingsStore and reading the file's bytes or opening a second store on the same path. The
 * fixture routes the log into memory, so tests can also check how many errors were reported.
 * Damage, failed writes and a change of data folder are covered too: in each case the store must
 * remain usable.
 */
#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"
#include "tests/support/TempDir.h"

namespace engine::storage {
namespace {

using namespace test_support;

class SettingsStoreTest : public ::testing::Test {
  protected:
    // Log sinks are shared beyond a single test, so they are cleared on both sides: earlier sinks
    // must not stay attached, and this one must not outlive the test.
    void SetUp() override {
        log::ClearSinks();
        log::AddSink(logged);
    }
    void TearDown() override {
        log::ClearSinks();
        std::filesystem::remove_all(dir);
    }
    std::vector<log::MemorySink::Entry> Errors() const {
        std::vector<log::MemorySink::Entry> out;
        for (const auto& e : logged->entries)
            if (e.level == log::Level::Error) out.push_back(e);
        return out;
    }

    std::filesystem::path dir = MakeTempDir("storage");
    // Built from dir, so it must stay declared after it; members are initialised in declaration
    // order.
    std::filesystem::path file = dir / "settings.json";
    std::shared_ptr<log::MemorySink> logged = std::make_shared<log::MemorySink>();
};

TEST_F(SettingsStoreTest, MissingFileIsAnEmptyStoreAndNotDamage) {
    SettingsStore store(file);
    EXPECT_FALSE(store.RecoveredFromDamage());
    EXPECT_FALSE(store.HasKey("NewUI"));
    EXPECT_EQ(store.GetInt("NewUI"), 0);
    EXPECT_EQ(store.GetInt("NewUI", 7), 7);
    EXPECT_FALSE(std::filesystem::exists(file)) << "reading must not create the file";
    EXPECT_TRUE(logged->entries.empty());
}

TEST_F(SettingsStoreTest, EveryChangeIsOnDiskAtOnce) {
    SettingsStore store(file);
    store.SetInt("UserContent", 1);
    // The smallest 32-bit int, written as a subtraction because 2147483648 by itself does not fit
    // an int.
    store.SetInt("NewUI", -2147483647 - 1);
    store.SetInt("AppLoading", 2147483647);
    store.SetInt("AppLoading", 1);
    // Keys come out in alphabetical order, not in the order they were set, and the second
    // AppLoading value has replaced the first.
    EXPECT_EQ(ReadBytes(file), R"({"AppLoading":1,"NewUI":-2147483648,"UserContent":1})");

    // A separate store on the same path, so its values can only have come from the file.
    SettingsStore reread(file);
    EXPECT_EQ(reread.GetInt("NewUI"), -2147483647 - 1);
    EXPECT_EQ(reread.GetInt("UserContent"), 1);
    reread.DeleteKey("UserContent");
    // Deleting a key that was never set must be harmless.
    reread.DeleteKey("never-set");
    EXPECT_FALSE(SettingsStore(file).HasKey("UserContent"));
    EXPECT_TRUE(SettingsStore(file).HasKey("NewUI"));
    reread.DeleteAll();
    // Clearing the store leaves a valid empty object on disk and does not delete the file.
    EXPECT_EQ(ReadBytes(file), "{}");
    EXPECT_FALSE(SettingsStore(file).HasKey("NewUI"));
}

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideLoggedAndTheStoreStartsEmpty) {
    // One bad value condemns the whole file. The two range cases lie exactly one step outside a
    // 32-bit int: 2147483647 + 1 and -2147483648 - 1.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"not JSON", "NewUI=1"},
        {"cut off", R"({"NewUI":1)"},
        {"array", "[1,2]"},
        {"string value", R"({"NewUI":"1"})"},
        {"float value", R"({"NewUI":1.5})"},
        {"boolean value", R"({"NewUI":true})"},
        {"null value", R"({"NewUI":null})"},
        {"nested value", R"({"NewUI":{"a":1}})"},
        {"beyond 32 bits", R"({"NewUI":2147483648})"},
        {"below 32 bits", R"({"NewUI":-2147483649})"},
        {"ill-formed UTF-8 key", "{\"New\xff\":1}"},
    };
    // All rounds share one path, so each overwrites the good file left by the round before, and
    // its damaged copy replaces the previous one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(file, c.bytes);
        // Dropped each round, since exactly one error is expected per damaged file.
        logged->entries.clear();

        SettingsStore store(file);
        EXPECT_TRUE(store.RecoveredFromDamage());
        EXPECT_FALSE(store.HasKey("NewUI"));
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(ReadBytes(DamagedPath(file)), c.bytes);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].line.find("damaged"), std::string::npos) << Errors()[0].line;

        store.SetInt("NewUI", 1);  // the store works on after the recovery
        EXPECT_EQ(SettingsStore(file).GetInt("NewUI"), 1);
        EXPECT_FALSE(SettingsStore(file).RecoveredFromDamage());
    }
}

TEST_F(SettingsStoreTest, FailedWriteLogsOneErrorAndKeepsTheValueInMemory) {
    // A regular file stands where the parent folder should be, so the write cannot succeed
    // whatever the user's rights.
    WriteBytes(dir / "not-a-folder", "");
    SettingsStore store(dir / "not-a-folder" / "settings.json");
    store.SetInt("NewUI", 1);
    EXPECT_EQ(store.GetInt("NewUI"), 1);
    // Counts the constructor as well: opening a store on this path must log no error of its own.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].line.find("settings store"), std::string::npos) << Errors()[0].line;
}

TEST_F(SettingsStoreTest, EngineStoreBindsToTheDataDirOnFirstUseAndFollowsANewOne) {
    {
        Engine engine;
        SetDataDir(engine, dir / "first");
        Settings(engine).SetInt("AppLoading", 1);
        EXPECT_EQ(Settings(engine).File(), dir / "first" / "settings.json");
        EXPECT_EQ(ReadBytes(dir / "first" / "settings.json"), R"({"AppLoading":1})");

        // The next Settings call must give a store for the new folder, without values carried over
        // from the first.
        SetDataDir(engine, dir / "second");
        EXPECT_FALSE(Settings(engine).HasKey("AppLoading"));
        EXPECT_EQ(Settings(engine).File(), dir / "second" / "settings.json");
    }
    // The first engine is gone by now, so the value read below cannot come from its memory.
    Engine next;  // starts with no data folder and no store
    EXPECT_TRUE(DataDir(next).empty());
    SetDataDir(next, dir / "first");
    EXPECT_EQ(Settings(next).GetInt("AppLoading"), 1);  // read back from the file
}

}  // namespace
}  // namespace engine::storage
