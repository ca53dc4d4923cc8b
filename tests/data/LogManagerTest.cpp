/*
 * Checks the line LogManager builds from a caller and a message: the caller's type name in
 * brackets, the level passed on, and the text form of many kinds of value. The output is read back
 * from the fixture's memory sink.
 */
#include "app/data/LogManager.h"

#include <gtest/gtest.h>

#include "app/data/PrefsManager.h"
#include "tests/data/DataFixture.h"

namespace Sample::Deep {
// The virtual destructor makes Base polymorphic, which lets the runtime type be found through a
// Base reference or pointer.
struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};
struct Point {
    int x, y;
};
// It sits in Point's own namespace so that argument-dependent lookup finds it from code elsewhere.
inline std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << p.x << "," << p.y;
}
}  // namespace Sample::Deep

namespace LogSystem {
namespace {

using engine::log::Level;

class LogManagerTest : public data_test::DataDirTest {};

TEST_F(LogManagerTest, PrefixIsTheCallersDynamicTypeWithDots) {
    const Sample::Deep::Derived derived;
    const Sample::Deep::Base& asBase = derived;
    // A null pointer has no object to ask for its runtime type, so the prefix falls back to the
    // declared type, Base.
    const Sample::Deep::Base* nullBase = nullptr;
    Telvo::Utils::PrefsManager prefs(&engine);
    LogManager::Log(asBase, "by reference");
    LogManager::Log(&asBase, "by pointer");
    LogManager::Log(nullBase, "null pointer");
    LogManager::Log(&prefs, "prefs");
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "[Sample.Deep.Derived] => by reference",
                           "[Sample.Deep.Derived] => by pointer",
                           "[Sample.Deep.Base] => null pointer",
                           "[Telvo.Utils.PrefsManager] => prefs",
                       }));
}

TEST_F(LogManagerTest, LevelsMapToThePlatformLog) {
    const int caller = 0;
    LogManager::Log(caller, "i");
    LogManager::LogWarning(caller, "w");
    LogManager::LogError(caller, "e");
    // An assertion that ends the test here protects the indexing below from a short list.
    ASSERT_EQ(logged->entries.size(), 3u);
    EXPECT_EQ(logged->entries[0].level, Level::Info);
    EXPECT_EQ(logged->entries[1].level, Level::Warning);
    EXPECT_EQ(logged->entries[2].level, Level::Error);
    EXPECT_EQ(logged->entries[2].line, "[int] => e");
}

TEST_F(LogManagerTest, AnyValueWithATextFormIsAMessage) {
    const char* nullText = nullptr;
    EXPECT_EQ(LogManager::ToText(std::string("text")), "text");
    EXPECT_EQ(LogManager::ToText(std::string_view("view")), "view");
    // A null C string becomes empty text; streaming it directly would be undefined behaviour.
    EXPECT_EQ(LogManager::ToText(nullText), "");
    EXPECT_EQ(LogManager::ToText(nullptr), "");
    EXPECT_EQ(LogManager::ToText(std::optional<int>()), "");
    EXPECT_EQ(LogManager::ToText(std::optional<int>(3)), "3");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, and
    // negating that literal would give a wider type.
    EXPECT_EQ(LogManager::ToText(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(LogManager::ToText(4294967295u), "4294967295");
    EXPECT_EQ(LogManager::ToText(0.5), "0.5");
    // A bool gives a word here, where a stream with default flags would print 1.
    EXPECT_EQ(LogManager::ToText(true), "true");
    EXPECT_EQ(LogManager::ToText('c'), "c");
    EXPECT_EQ(LogManager::ToText(Sample::Deep::Point{1, -2}), "1,-2");
}

}  // namespace
}  // namespace LogSystem
