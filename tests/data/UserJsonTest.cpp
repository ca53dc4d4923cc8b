/*
 * Pins the JSON text form of the user record in both directions: the exact text on writing,
 * leniency towards unknown or missing properties on reading, and an exception for text of the
 * wrong shape. Records come from a shared new-player value or from literals, and several tests
 * write a record, read it back and compare the two as whole values.
 */
#include "app/data/UserJson.h"

#include <gtest/gtest.h>

#include "tests/data/DataFixture.h"

namespace Dto {
namespace {

User NewPlayer() {
    return User{"Player", UserProgress{.UpgradeCount = 1, .Level = 1, .XP = 0, .Money = 0},
                UserConfig{.Music = true, .Vibration = true}};
}

TEST(UserJson, NewPlayerTextIsExactAndCompact) {
    EXPECT_EQ(ToJsonText(NewPlayer()), data_test::kNewPlayerText);
}

TEST(UserJson, AbsentPartsAreWrittenAsNull) {
    // An empty optional is written as an explicit null, not left out, so reading has to accept
    // null for these three properties.
    EXPECT_EQ(ToJsonText(User{}), R"({"userName":null,"progress":null,"config":null})");
    EXPECT_EQ(UserFromJsonText(ToJsonText(User{})), User{});
}

TEST(UserJson, NamesAreUtf8UnchangedAndOnlyJsonSpecialsEscaped) {
    User user = NewPlayer();
    user.UserName = "Zo\xC3\xAB \"q\" \\ \x01\n";
    const std::string text = ToJsonText(user);
    // The two UTF-8 bytes sit in an ordinary literal between raw ones, because a raw string would
    // keep the backslash sequences as plain characters.
    EXPECT_NE(text.find(R"("userName":"Zo)"
                        "\xC3\xAB"
                        R"( \"q\" \\ \u0001\n")"),
              std::string::npos)
        << text;
    EXPECT_EQ(UserFromJsonText(text), user);
}

TEST(UserJson, ExtremeValuesRoundTrip) {
    // The lowest 32-bit value is spelled as a subtraction because 2147483648 by itself does not
    // fit in an int.
    const User user{
        "\xE6\x97\xA5\xE6\x9C\xAC",
        UserProgress{.UpgradeCount = -1, .Level = 2147483647, .XP = -2147483647 - 1, .Money = -5},
        UserConfig{.Music = false, .Vibration = true}};
    const std::string text = ToJsonText(user);
    EXPECT_EQ(text,
              "{\"userName\":\"\xE6\x97\xA5\xE6\x9C\xAC\",\"progress\":{\"UpgradeCount\":-1,"
              "\"level\":2147483647,\"XP\":-2147483648,\"Money\":-5},\"config\":{\"Music\":false,"
              "\"Vibration\":true}}");
    EXPECT_EQ(UserFromJsonText(text), user);
}

TEST(UserJson, ReadingIgnoresUnknownPropertiesAndDefaultsMissingOnes) {
    // Property names are case-sensitive: "Level": 9 counts as unknown, so the level stays 4.
    const User user = UserFromJsonText(
        R"( { "extra": [1, {"x": 2}], "progress": {"level": 4, "Level": 9, "Gems": 3},
              "config": {"Vibration": true} } )");
    EXPECT_EQ(user.UserName, std::nullopt);
    EXPECT_EQ(user.Progress, (UserProgress{.UpgradeCount = 0, .Level = 4, .XP = 0, .Money = 0}));
    EXPECT_EQ(user.User_Config, (UserConfig{.Music = false, .Vibration = true}));
}

TEST(UserJson, WrongShapesAreDamage) {
    // The two large numbers lie one past either end of the 32-bit range, and the byte FF cannot
    // occur in UTF-8. Null is damage for a single flag, although a whole config may be null.
    const char* cases[] = {
        "",
        "not json",
        R"({"userName":"Player")",
        "[]",
        "null",
        R"({"userName":7})",
        R"({"progress":[]})",
        R"({"progress":{"level":"1"}})",
        R"({"progress":{"level":1.5}})",
        R"({"progress":{"Money":2147483648}})",
        R"({"progress":{"XP":-2147483649}})",
        R"({"progress":{"level":true}})",
        R"({"config":{"Music":1}})",
        R"({"config":{"Vibration":null}})",
        R"({"config":true})",
        "{\"userName\":\"\xFF\"}",
    };
    for (const char* text : cases) EXPECT_THROW(UserFromJsonText(text), UserJsonError) << text;
}

}  // namespace
}  // namespace Dto
