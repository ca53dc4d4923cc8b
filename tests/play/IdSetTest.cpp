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

}  // namespace
