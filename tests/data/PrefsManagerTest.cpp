/*
 * Exercises PrefsManager against a real directory, comparing the returned records, the log lines
 * and the raw bytes on disk. Saving turns a record into JSON text and wraps that text in a small
 * binary frame; loading undoes both steps. A bad file makes loading throw, with a different
 * exception type for each of the two steps, while a failed save is only logged. Each test builds
 * its own PrefsManager on the fixture's engine.
 */
#include "app/data/PrefsManager.h"

#include <gtest/gtest.h>

#include "app/data/SaveFileFormat.h"
#include "app/data/UserJson.h"
#include "tests/data/DataFixture.h"

namespace Telvo::Utils {
namespace {

using data_test::kNewPlayerText;
using data_test::ReadBytes;
using data_test::WriteBytes;

constexpr const char* kPrefix = "[Telvo.Utils.PrefsManager] => ";

class PrefsManagerTest : public data_test::DataDirTest {
  protected:
    // The text length depends on these values: LongRecordGetsATwoByteCount counts on one-digit
    // numbers and on "false" for Vibration, so changing them shifts its byte offsets.
    static Dto::User Record(std::string name, std::int32_t money) {
        return Dto::User{std::move(name),
                         Dto::UserProgress{.UpgradeCount = 1, .Level = 3, .XP = 7, .Money = money},
                         Dto::UserConfig{.Music = true, .Vibration = false}};
    }
};

TEST_F(PrefsManagerTest, SaveFileIsNamedWithTheLiteralBracesInTheDataDir) {
    PrefsManager prefs(&engine);
    // The braces are part of the file name and are not filled in; a formatted name would miss
    // existing saves.
    EXPECT_EQ(prefs.UserDataPath, dir / "PlayerProgress_{0}.dat");
    EXPECT_EQ(PrefsManager::DEFAULT_USER_NAME, "Player");
    EXPECT_FALSE(prefs.CheckUserData());
    prefs.SaveUserData(Dto::User{});
    EXPECT_TRUE(std::filesystem::exists(dir / "PlayerProgress_{0}.dat"));
    EXPECT_TRUE(prefs.CheckUserData());
}

TEST_F(PrefsManagerTest, SaveLogsTwoLinesWithTheExactTextWritten) {
    PrefsManager prefs(&engine);
    const Dto::User user = Record("Player", 0);
    prefs.SaveUserData(user);
    const std::string text = Dto::ToJsonText(user);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{std::string(kPrefix) + "Save user data to local storage",
                                        std::string(kPrefix) + "Save User Data => " + text}));
    EXPECT_EQ(ReadBytes(prefs.UserDataPath), EncodeSaveFile(text));
}

TEST_F(PrefsManagerTest, SavedRecordLoadsBackEqual) {
    PrefsManager prefs(&engine);
    // Covers multi-byte UTF-8 in the name and negative numbers. The smallest 32-bit value is
    // written as a subtraction because the literal 2147483648 does not fit in an int before the
    // minus sign is applied.
    const Dto::User user{
        "J\xC3\xBCrgen \xE2\x98\x82",
        Dto::UserProgress{.UpgradeCount = -3, .Level = -1, .XP = -2147483647 - 1, .Money = -42},
        Dto::UserConfig{.Music = false, .Vibration = false}};
    prefs.SaveUserData(user);
    // A second PrefsManager does the loading, so the record has to come from the file and not from
    // anything the first one holds.
    EXPECT_EQ(PrefsManager(&engine).LoadUserData(), user);
}

TEST_F(PrefsManagerTest, LongRecordGetsATwoByteCount) {
    PrefsManager prefs(&engine);
    // Record("Player", 0) is 120 bytes of text (Vibration false); 8 more letters make 128.
    const Dto::User user = Record("Player" + std::string(8, 'x'), 0);
    const std::string text = Dto::ToJsonText(user);
    ASSERT_EQ(text.size(), 128u) << text;
    prefs.SaveUserData(user);
    const std::string file = ReadBytes(prefs.UserDataPath);
    EXPECT_EQ(file.size(), 153u);  // 23 + 2 count bytes + 128
    // The count is stored seven bits per byte, lowest first, with the high bit meaning that
    // another byte follows. 128 has seven zero low bits, giving 0x80, and then 1, giving 0x01.
    EXPECT_EQ(file.substr(22, 2), "\x80\x01");
    EXPECT_EQ(file.substr(24, 128), text);
    EXPECT_EQ(prefs.LoadUserData(), user);
}

TEST_F(PrefsManagerTest, LoadAndDeleteWithoutAFileOnlyLog) {
    PrefsManager prefs(&engine);
    EXPECT_EQ(prefs.LoadUserData(), std::nullopt);
    prefs.DeleteUserData();
    // The load line is logged even when there is no file, so it marks an attempt and not a
    // success.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{std::string(kPrefix) + "Load user data from storage",
                                        std::string(kPrefix) + "Delete user prefs"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(PrefsManagerTest, DeleteRemovesTheFile) {
    PrefsManager prefs(&engine);
    prefs.SaveUserData(Record("Player", 1));
    prefs.DeleteUserData();
    EXPECT_FALSE(prefs.CheckUserData());
}

TEST_F(PrefsManagerTest, UnreadableFileFailsToLoadAndIsLeftUnchanged) {
    PrefsManager prefs(&engine);
    std::string notText = EncodeSaveFile(kNewPlayerText);
    notText[17] = 0x09;  // the root is some other kind of record
    // The frame is valid here but the JSON inside stops after the colon, so only the second
    // decoding step can fail.
    const std::string notJson = EncodeSaveFile("{\"userName\":");
    for (const std::string& bytes : {notText, notJson}) {
        WriteBytes(prefs.UserDataPath, bytes);
        EXPECT_ANY_THROW(prefs.LoadUserData());
        EXPECT_EQ(ReadBytes(prefs.UserDataPath), bytes);
    }
    // The loop above accepts any exception; these two checks pin the type, so a caller can tell a
    // broken frame from broken text.
    EXPECT_THROW(
        {
            WriteBytes(prefs.UserDataPath, notText);
            prefs.LoadUserData();
        },
        SaveFileError);
    EXPECT_THROW(
        {
            WriteBytes(prefs.UserDataPath, notJson);
            prefs.LoadUserData();
        },
        Dto::UserJsonError);
}

TEST_F(PrefsManagerTest, FailedSaveLogsAnErrorReturnsNormallyAndKeepsTheOldFile) {
    PrefsManager prefs(&engine);
    prefs.SaveUserData(Record("Player", 5));
    const std::string before = ReadBytes(prefs.UserDataPath);
    // Drops the lines of the successful save, leaving only what the failing one logs.
    logged->entries.clear();
    {
        // The new file would need 144 bytes: 22 of header, 1 count byte, 120 of text and 1 at the
        // end. A limit of 64 therefore stops the write partway.
        const data_test::FileSizeLimit diskFull(64);
        EXPECT_NO_THROW(prefs.SaveUserData(Record("Player", 6)));
    }
    const auto errors = LinesAt(engine::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the reason in the brackets is left open.
    EXPECT_EQ(errors[0].rfind(std::string(kPrefix) + "Cannot save user data (", 0), 0u)
        << errors[0];
    EXPECT_EQ(ReadBytes(prefs.UserDataPath), before);
    EXPECT_EQ(prefs.LoadUserData()->Progress->Money, 5);
    EXPECT_EQ(data_test::CountEntries(dir), 1u) << "a temporary file was left behind";
}

}  // namespace
}  // namespace Telvo::Utils
