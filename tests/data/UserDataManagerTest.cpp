/*
 * Runs the user data service through whole application lives: start, play, quit and start again,
 * on a real save file and settings store. At start, the settings keys UserContent and NewUI decide
 * whether the stored record is deleted, loaded or ignored, and a new player is saved when no
 * record is loaded. Later changes go to the record in memory and then to the file. The failure
 * tests damage the save file, the settings or the directory and expect a complete record in memory
 * each time.
 */
#include "app/data/UserDataManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "app/data/SaveFileFormat.h"
#include "app/data/UserJson.h"
#include "platform/storage/AtomicFile.h"
#include "tests/data/DataFixture.h"

namespace Game::Managers {
namespace {

using data_test::kNewPlayerText;
using data_test::ReadBytes;
using data_test::WriteBytes;
using engine::log::Level;
using engine::storage::Settings;

const std::string kManager = "[Game.Managers.UserDataManager] => ";
const std::string kPrefs = "[Telvo.Utils.PrefsManager] => ";

// Must agree with kNewPlayerText, the JSON form of the same record: one is compared with memory
// and the other with the bytes on disk.
const Dto::User kNewPlayer{"Player",
                           Dto::UserProgress{.UpgradeCount = 1, .Level = 1, .XP = 0, .Money = 0},
                           Dto::UserConfig{.Music = true, .Vibration = true}};

class UserDataManagerTest : public data_test::DataDirTest {
  protected:
    // One application start: a save-file manager and the service built on it.
    UserDataManager& Start() {
        // The manager gets a plain pointer to prefs, so prefs has to be built first and outlive
        // it. Calling Start again replaces both objects, which makes references returned earlier
        // invalid.
        prefs = std::make_unique<Telvo::Utils::PrefsManager>(&engine);
        manager = std::make_unique<UserDataManager>(prefs.get());
        return *manager;
    }
    // A quit: the next Start reads the settings store from disk again.
    void Restart() {
        // Destroys the service, so a reference from the previous Start must not be used after
        // this. Clearing the log lets the next Start be checked by its own lines alone.
        manager.reset();
        engine::storage::ReloadSettings(engine);
        logged->entries.clear();
    }
    // A save file left by an earlier run of this service, with `money` to tell it apart.
    void StoreRecord(std::int32_t money) {
        // Writes only the file and leaves the settings keys alone, so a test can combine a stored
        // record with any state of the keys.
        Dto::User user = kNewPlayer;
        user.Progress->Money = money;
        Telvo::Utils::PrefsManager(&engine).SaveUserData(user);
        logged->entries.clear();
    }
    std::string NewPlayerFile() const { return Telvo::Utils::EncodeSaveFile(kNewPlayerText); }
    // Reads through a separate PrefsManager, so the result is what the file holds and not what the
    // service remembers. It throws when there is no file, and it logs a load line of its own, so
    // capture the log before calling it.
    Dto::User OnDisk() { return Telvo::Utils::PrefsManager(&engine).LoadUserData().value(); }

    // Declared before manager so that it is destroyed after it, since the manager points to it.
    std::unique_ptr<Telvo::Utils::PrefsManager> prefs;
    std::unique_ptr<UserDataManager> manager;
};

TEST_F(UserDataManagerTest, FirstStartDeletesLeftoversAndSavesANewPlayer) {
    const UserDataManager& service = Start();
    // The order matters: leftovers are deleted before the new record is saved, or the delete would
    // remove the fresh file.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           kManager + "UserData Manager created!",
                           kPrefs + "Delete user prefs",
                           kPrefs + "Save user data to local storage",
                           kPrefs + "Save User Data => " + std::string(kNewPlayerText),
                       }));
    EXPECT_EQ(service.UserData, kNewPlayer);
    EXPECT_EQ(Settings(engine).GetInt("UserContent"), 1);
    EXPECT_EQ(Settings(engine).GetInt("NewUI"), 1);
    EXPECT_EQ(ReadBytes(SavePath()), NewPlayerFile());
    // 22 header bytes, 1 count byte, 119 bytes of text and 1 closing byte. The text is one byte
    // shorter than that of Record("Player", 0) in the PrefsManager tests, because Vibration is
    // "true" here and not "false".
    EXPECT_EQ(ReadBytes(SavePath()).size(), 143u);
}

TEST_F(UserDataManagerTest, SecondStartLoadsTheStoredRecordAndWritesNothing) {
    Start().AddMoney(25);
    const std::string saved = ReadBytes(SavePath());
    Restart();

    const UserDataManager& service = Start();
    // The full list is compared, so a save line here would fail the test: loading a complete
    // record does not write it back.
    EXPECT_EQ(Lines(), (std::vector<std::string>{kManager + "UserData Manager created!",
                                                 kPrefs + "Load user data from storage"}));
    EXPECT_EQ(service.UserData.Progress->Money, 25);
    EXPECT_EQ(ReadBytes(SavePath()), saved);
}

// The two settings keys decide between the stored record (Money 77) and a new one.
TEST_F(UserDataManagerTest, SettingsKeysDecideWhetherTheStoredRecordIsUsed) {
    // An empty optional means the key is absent from the store, which is different from holding 0.
    // The loaded column also implies whether a new player is saved, since exactly one of the two
    // happens.
    const struct {
        const char* name;
        std::optional<int> userContent, newUi;
        bool fileStored, loaded, deleted;
    } cases[] = {
        {"settings cleared, file stays", std::nullopt, std::nullopt, true, false, true},
        {"UserContent 0", 0, 1, true, false, true},
        {"both set", 1, 1, true, true, false},
        {"any non-zero UserContent counts", -7, 1, true, true, false},
        {"NewUI 2 ignores the file", 1, 2, true, false, false},
        {"NewUI never set", 1, std::nullopt, true, false, false},
        {"both set, no file", 1, 1, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left a save file and both keys set to 1, so each case starts by wiping
        // both.
        std::filesystem::remove(SavePath());
        Settings(engine).DeleteAll();
        if (c.fileStored) StoreRecord(77);
        if (c.userContent) Settings(engine).SetInt("UserContent", *c.userContent);
        if (c.newUi) Settings(engine).SetInt("NewUI", *c.newUi);
        Restart();

        const UserDataManager& service = Start();
        // Taken before OnDisk is called below, because OnDisk would add a load line and spoil the
        // check on NewUI.
        const auto lines = Lines();
        auto hasLine = [&](const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        EXPECT_EQ(hasLine(kPrefs + "Delete user prefs"), c.deleted);
        // The load is attempted whenever NewUI is 1, even after a delete. With UserContent 0 and
        // NewUI 1 the file is deleted first, the load then finds nothing, and a new player is
        // saved. An absent key compares unequal to 1.
        EXPECT_EQ(hasLine(kPrefs + "Load user data from storage"), c.newUi == 1);
        EXPECT_EQ(hasLine(kPrefs + "Save user data to local storage"), !c.loaded);
        EXPECT_EQ(service.UserData.Progress->Money, c.loaded ? 77 : 0);
        EXPECT_EQ(OnDisk(), service.UserData);
        // Both keys end up as 1 whatever the case began with, so the next start will use the
        // stored record.
        EXPECT_EQ(Settings(engine).GetInt("UserContent"), 1);
        EXPECT_EQ(Settings(engine).GetInt("NewUI"), 1);
    }
}

TEST_F(UserDataManagerTest, PaySpendsOnlyWhatThereIs) {
    UserDataManager& service = Start();
    // Changes memory only. The file still says 0, so the balance Pay checks is the one in memory,
    // and spending exactly all of it is allowed.
    service.UserData.Progress->Money = 10;
    EXPECT_TRUE(service.Pay(10));
    EXPECT_EQ(service.UserData.Progress->Money, 0);
    EXPECT_EQ(OnDisk().Progress->Money, 0);

    service.UserData.Progress->Money = 10;
    // Puts the 10 on disk as well, so memory and file agree before the refused payment.
    service.Save();
    logged->entries.clear();
    EXPECT_FALSE(service.Pay(11));
    EXPECT_EQ(service.UserData.Progress->Money, 10);
    EXPECT_TRUE(Lines().empty()) << "a refused payment must not save";
}

TEST_F(UserDataManagerTest, SumsWrapModulo2To32AndAreSaved) {
    UserDataManager& service = Start();
    // Refers into the service's own record, so it is usable only while that record is changed in
    // place; a call that replaces the record, such as Init, would not belong in this table.
    auto& progress = *service.UserData.Progress;
    // The lambdas capture nothing, which lets them convert to plain function pointers. Worked
    // values: Pay(-3) on 4 gives 4 + 3 = 7, and Pay(INT_MIN) on 0 gives 2147483648, which wraps to
    // INT_MIN. That payment is accepted because 0 is not less than INT_MIN, although the balance
    // ends up negative.
    const struct {
        const char* name;
        std::int32_t start;
        void (*change)(UserDataManager&);
        std::int32_t expected;
        bool xp;
    } cases[] = {
        {"AddMoney past the maximum", INT_MAX, [](UserDataManager& s) { s.AddMoney(1); }, INT_MIN,
         false},
        {"AddMoney negative subtracts", 5, [](UserDataManager& s) { s.AddMoney(-8); }, -3, false},
        {"AddXP past the minimum", INT_MIN, [](UserDataManager& s) { s.AddXP(-1); }, INT_MAX, true},
        {"Pay negative adds", 4, [](UserDataManager& s) { EXPECT_TRUE(s.Pay(-3)); }, 7, false},
        {"Pay the minimum wraps", 0, [](UserDataManager& s) { EXPECT_TRUE(s.Pay(INT_MIN)); },
         INT_MIN, false},
    };
    // The start value is put into memory without saving. The expected value can reach the disk
    // only if the call under test saves.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (c.xp ? progress.XP : progress.Money) = c.start;
        c.change(service);
        EXPECT_EQ(c.xp ? progress.XP : progress.Money, c.expected);
        EXPECT_EQ(c.xp ? OnDisk().Progress->XP : OnDisk().Progress->Money, c.expected);
    }
}

TEST_F(UserDataManagerTest, SetMusicSavesDeleteKeepsTheRecordInMemoryInitNotifies) {
    UserDataManager& service = Start();
    service.SetMusic(false);
    EXPECT_FALSE(OnDisk().User_Config->Music);

    service.Delete();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    // Music is still false in memory after the file is gone, so Delete does not reset the running
    // game.
    EXPECT_FALSE(service.UserData.User_Config->Music);

    std::vector<bool> raised;
    // Holding the connection keeps the handler attached until the test ends; raised is declared
    // first and so outlives it.
    const engine::Connection heard =
        service.OnLocalDataLoaded().Subscribe([&](bool loaded) { raised.push_back(loaded); });
    // Music was false before this call and kNewPlayer has it true, so the comparison below fails
    // if Init merely keeps the old record.
    service.Init();
    EXPECT_EQ(raised, std::vector<bool>{true});
    EXPECT_EQ(service.UserData, kNewPlayer) << "no file: Init starts a new player";
}

// A stored record that cannot be read is kept aside and the game starts as a new player.
TEST_F(UserDataManagerTest, UnreadableSaveFileIsMovedAsideAndANewPlayerStarts) {
    const std::string good = NewPlayerFile();
    // The first 22 bytes are the header up to the text count, so a bad count can be appended to a
    // correct start.
    std::string badTag = good, longCount = good.substr(0, 22), hugeCount = good.substr(0, 22);
    badTag[17] = 0x07;
    // Five bytes with the high bit set and then a sixth. Five groups of seven bits already cover
    // 32 bits, so a reader has to stop there and not keep shifting.
    longCount += std::string("\x80\x80\x80\x80\x80\x01", 6) + "{}\x0B";
    // 0xF0 contributes its low seven bits, 112, and 0x01 adds 128.
    hugeCount += std::string("\xF0\x01", 2) + "{}\x0B";  // 240 bytes claimed, 3 left
    // The cases fail at successive layers: frame, count, encoding, JSON syntax and field type. The
    // truncated one announces 119 bytes of text, but only 100 - 23 = 77 follow the count.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"truncated", good.substr(0, 100)},
        {"root is not a text record", badTag},
        {"count longer than 5 bytes", longCount},
        {"count longer than the file", hugeCount},
        {"not UTF-8", Telvo::Utils::EncodeSaveFile("{\"userName\":\"\xFF\"}")},
        {"not JSON", Telvo::Utils::EncodeSaveFile("{\"userName\":\"Player\"")},
        {"wrong type", Telvo::Utils::EncodeSaveFile(R"({"progress":{"level":"2"}})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without both keys the service would delete or ignore the file and never try to read it.
        Settings(engine).SetInt("UserContent", 1);
        Settings(engine).SetInt("NewUI", 1);
        // Removes the copy kept by the previous case, so the check further down can only see the
        // file moved aside in this one.
        std::filesystem::remove(engine::storage::DamagedPath(SavePath()));
        WriteBytes(SavePath(), c.bytes);
        Restart();

        const UserDataManager& service = Start();
        const auto errors = LinesAt(Level::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind(kManager + "Stored user data cannot be read (", 0), 0u)
            << errors[0];
        // The damaged bytes are kept unchanged under the other name, while the usual path receives
        // a fresh file.
        EXPECT_EQ(ReadBytes(engine::storage::DamagedPath(SavePath())), c.bytes);
        EXPECT_EQ(service.UserData, kNewPlayer);
        EXPECT_EQ(ReadBytes(SavePath()), NewPlayerFile());
        EXPECT_EQ(Settings(engine).GetInt("NewUI"), 1);
    }
}

TEST_F(UserDataManagerTest, DamagedSettingsStoreKeepsTheSaveFile) {
    Start().AddMoney(77);
    const std::string saved = ReadBytes(SavePath());
    Restart();
    // The JSON ends after a key with no value. It is written after the settings were reloaded, so
    // the test relies on the store being read from disk only at its next use.
    WriteBytes(dir / "settings.json", "{\"UserContent\":1,\"NewUI\"");

    const UserDataManager& service = Start();
    // Lost keys look much like the "settings cleared" case, where the save is deleted. A damaged
    // store has to be told apart from an empty one, or the player would lose the 77.
    EXPECT_EQ(service.UserData.Progress->Money, 77);
    EXPECT_EQ(ReadBytes(SavePath()), saved);
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.json.damaged"));
    EXPECT_EQ(Settings(engine).GetInt("UserContent"), 1);
    EXPECT_EQ(Settings(engine).GetInt("NewUI"), 1);
    const auto lines = Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kPrefs + "Delete user prefs"), 0);
}

TEST_F(UserDataManagerTest, IncompleteStoredRecordIsFilledAsForANewPlayerAndSaved) {
    Settings(engine).SetInt("UserContent", 1);
    Settings(engine).SetInt("NewUI", 1);
    // The name and config are present but progress is null, so only that part should be filled in.
    WriteBytes(
        SavePath(),
        Telvo::Utils::EncodeSaveFile(
            R"({"userName":"Ann","progress":null,"config":{"Music":false,"Vibration":true}})"));
    Restart();

    const UserDataManager& service = Start();
    Dto::User expected = kNewPlayer;
    expected.UserName = "Ann";
    expected.User_Config->Music = false;
    EXPECT_EQ(service.UserData, expected);
    // The completed record is written back, so a later load finds nothing missing.
    EXPECT_EQ(OnDisk(), expected);
    EXPECT_EQ(LinesAt(Level::Warning).size(), 1u);
}

TEST_F(UserDataManagerTest, UnwritableDataDirStillGivesACompleteRecord) {
    // A regular file stands where a parent directory is needed, so the data directory cannot be
    // created whatever permissions the test runs with.
    WriteBytes(dir / "a-file", "");
    engine::storage::SetDataDir(engine, dir / "a-file" / "data");
    Restart();

    // A pointer, because the assignment happens inside the assertion macro and a reference could
    // not be bound later.
    const UserDataManager* service = nullptr;
    ASSERT_NO_THROW(service = &Start());
    EXPECT_EQ(service->UserData, kNewPlayer);
    const auto errors = LinesAt(Level::Error);
    ASSERT_FALSE(errors.empty());
    // Only the save error is counted, exactly once. Other errors may appear as well, as the
    // settings keys cannot be stored in this directory either.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& l) {
                                return l.rfind(kPrefs + "Cannot save user data", 0) == 0;
                            }),
              1);
}

TEST_F(UserDataManagerTest, FullDiskWhilePlayingKeepsTheChangeInMemoryAndTheLastGoodFile) {
    UserDataManager& service = Start();
    service.AddMoney(5);
    const std::string saved = ReadBytes(SavePath());
    logged->entries.clear();
    {
        // The save file is over 140 bytes, so a limit of 64 makes the save fail while the addition
        // itself still goes through: memory has 15 and the file keeps 5.
        const data_test::FileSizeLimit diskFull(64);
        EXPECT_NO_THROW(service.AddMoney(10));
    }
    EXPECT_EQ(service.UserData.Progress->Money, 15);
    EXPECT_EQ(ReadBytes(SavePath()), saved);
    EXPECT_EQ(LinesAt(Level::Error).size(), 1u);
}

}  // namespace
}  // namespace Game::Managers
