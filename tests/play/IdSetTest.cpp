// The gates' set of handled identities: any 32-bit identity, 0 and negatives included, kept
// through growth past the room made for it and through copies.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/play/IdSet.h"

namespace {

TEST(IdSet, KeepsEveryIdentityOnceThroughGrowthAndCopies) {
    std::vector<std::int32_t> ids = {0, -1, 1, INT_MIN, INT_MAX, 16, 32, 48};  // 16 apart: one slot
    for (std::int32_t i = 1000; i < 1600; ++i) ids.push_back(i);
    IdSet set;
    EXPECT_FALSE(set.contains(0));
    set.reserve(8);  // far less than goes in
    for (std::int32_t id : ids) EXPECT_TRUE(set.insert(id)) << id;
    for (std::int32_t id : ids) EXPECT_FALSE(set.insert(id)) << id << " again";
    EXPECT_EQ(set.size(), ids.size());
    IdSet copy = set;
    IdSet source = set;
    const IdSet moved = std::move(source);
    for (const IdSet* s : std::initializer_list<const IdSet*>{&set, &copy, &moved}) {
        for (std::int32_t id : ids) EXPECT_TRUE(s->contains(id)) << id;
        for (std::int32_t id : {2, -2, 999, 1600, INT_MIN + 1}) EXPECT_FALSE(s->contains(id)) << id;
    }
}

TEST(IdSet, EraseKeepsTheOthersReachable) {
    // Erasing from the middle of probe runs, across the table's wrap: every other identity
    // is still found, the erased are not, and their room is reused without growth.
    IdSet set;
    set.reserve(512);
    std::vector<std::int32_t> ids = {0, -1, INT_MIN, INT_MAX};
    for (std::int32_t i = 1; i <= 500; ++i) ids.push_back(i * 16);  // many sharing home slots
    for (std::int32_t id : ids) ASSERT_TRUE(set.insert(id));
    for (std::size_t k = 0; k < ids.size(); k += 3) EXPECT_TRUE(set.erase(ids[k])) << ids[k];
    EXPECT_FALSE(set.erase(ids[0])) << "erased twice";
    EXPECT_FALSE(set.erase(7)) << "never there";
    for (std::size_t k = 0; k < ids.size(); ++k)
        EXPECT_EQ(set.contains(ids[k]), k % 3 != 0) << ids[k];
    for (std::size_t k = 0; k < ids.size(); k += 3) EXPECT_TRUE(set.insert(ids[k])) << ids[k];
    for (std::int32_t id : ids) EXPECT_TRUE(set.contains(id)) << id;
    EXPECT_EQ(set.size(), ids.size());
    set.clear();
    EXPECT_TRUE(set.empty());
    for (std::int32_t id : ids) EXPECT_FALSE(set.contains(id)) << id;
}

}  // namespace
