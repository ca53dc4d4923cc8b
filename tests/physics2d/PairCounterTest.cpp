// The pair table against a plain map, through growth and many removals (the backward-shift
// deletion is where an open-addressing table usually breaks).
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "platform/physics2d/PairCounter.h"

namespace engine::physics2d {
namespace {

// The ids 0 to 300 form at most 45,451 unordered pairs, so 200,000 operations hit many keys again
// and force the table to grow well past its starting 16. The fixed seed makes a failing op number
// repeatable.
TEST(PairCounter, MatchesAMapUnderRandomTraffic) {
    PairCounter table(16);
    std::map<std::uint64_t, int> reference;
    std::mt19937 rng(99);
    std::uniform_int_distribution<std::uint32_t> shape(0, 300);
    for (int op = 0; op < 200000; ++op) {
        const std::uint64_t key = PairCounter::Key(shape(rng), shape(rng));
        if (rng() % 2 == 0) {
            // Get has to add a missing pair with count 0, as the map's operator[] does, so the
            // first increment gives 1 on both sides.
            ASSERT_EQ(++table.Get(key).count, ++reference[key]) << "op " << op;
        } else if (PairCounter::Pair* pair = table.Find(key)) {
            ASSERT_TRUE(reference.count(key)) << "op " << op;
            ASSERT_EQ(--pair->count, --reference[key]) << "op " << op;
            // Both sides drop a key as soon as its count reaches 0, so every key left in the map
            // has a count of at least 1 and Find can be checked by presence alone.
            if (pair->count == 0) {
                table.RemoveIfIdle(key);
                reference.erase(key);
            }
        } else {
            ASSERT_FALSE(reference.count(key)) << "op " << op;
        }
        ASSERT_EQ(table.Size(), reference.size());
    }
    for (const auto& [key, count] : reference) {
        ASSERT_NE(table.Find(key), nullptr);
        EXPECT_EQ(table.Find(key)->count, count);
        table.RemoveIfIdle(key);  // busy pairs stay
        EXPECT_NE(table.Find(key), nullptr);
    }
}

TEST(PairCounter, KeyIgnoresOrderAndIsNeverEmpty) {
    EXPECT_EQ(PairCounter::Key(3, 9), PairCounter::Key(9, 3));
    EXPECT_NE(PairCounter::Key(0, 0), 0u);
    // Two pairs that share an id must still get different keys, or their counts would merge.
    EXPECT_NE(PairCounter::Key(0, 1), PairCounter::Key(1, 1));
}

}  // namespace
}  // namespace engine::physics2d
