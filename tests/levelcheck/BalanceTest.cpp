// The rules level_check holds a level's play to: each stage's target within 60-85 % of what
// the best steering delivers, still and weakest at most 80 % of the target; the best
// strategy's seconds and drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bot/DragCounter.h"
#include "tools/level_check/Balance.h"

namespace {

using droplets::StageBalance;

// Tables of numbers run through the balance rules, the best-play rules and the drag counter, with
// no level loaded. The balance cases compare the complete list of messages, so an empty list means
// the stage passes and a changed wording fails. The best-play cases compare only how many faults
// come back.
struct Case {
    const char* name;
    StageBalance stage;
    std::vector<std::string> faults;
};

TEST(BalanceRule, TargetsTooNearOrTooFarBelowTheBestDeliveryAndGenerousLosersFail) {
    // Level 1 as shipped delivers about 258 with the best steering and 160 without.
    const std::vector<Case> cases = {
        {"Shipped", {1, 1, 205, 258, 160, 160}, {}},
        {"AtSixtyAndEightyFive", {1, 1, 600, 1000, 480, 0}, {}},
        {"Target97Percent",
         {1, 1, 250, 258, 160, 160},
         {"level 1 stage 1: target 250 is 97 % of the 258 the best steering delivers; the "
          "balance rule wants 60 % to 85 %"}},
        {"Target40Percent",
         {1, 1, 103, 258, 60, 60},
         {"level 1 stage 1: target 103 is 40 % of the 258 the best steering delivers; the "
          "balance rule wants 60 % to 85 %"}},
        {"StillTooClose",
         {3, 2, 700, 936, 561, 0},
         {"level 3 stage 2: the still strategy delivers 561, 80 % of the target 700; the "
          "balance rule wants at most 80 %"}},
        {"NeverReached",
         {5, 2, 630, -1, 0, 0},
         {"level 5 stage 2: target 630 is 0 % of the -1 the best steering delivers; the "
          "balance rule wants 60 % to 85 %"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(droplets::BalanceFaults(c.stage), c.faults);
    }
}

TEST(BestPlayRule, LevelsLastFifteenToThirtySecondsAndAskForDragsFromLevelThree) {
    struct Play {
        int level;
        double seconds;
        int drags;
        std::size_t faults;
    };
    // 15.0 and 30.0 seconds still pass, 14.9 and 30.1 do not. Time and drags count separately, so
    // level 5 with 30.1 seconds and one drag has two faults. Level 3 is content with two drags;
    // level 6 fails with three and passes with four.
    for (const Play p :
         {Play{1, 15.0, 1, 0}, Play{2, 14.9, 1, 1}, Play{3, 30.0, 2, 0}, Play{3, 20, 1, 1},
          Play{5, 30.1, 1, 2}, Play{6, 20, 3, 1}, Play{6, 20, 4, 0}}) {
        SCOPED_TRACE(p.level);
        EXPECT_EQ(droplets::BestPlayFaults(p.level, p.seconds, p.drags).size(), p.faults);
    }
}

TEST(DragCounter, CountsTurnsBeyondItsThresholdNotJitter) {
    struct Case {
        std::vector<float> xs;
        int drags;
    };
    // With a threshold of 0.3, the step back from 2 to 1.8 is jitter and the path stays one drag.
    // Going back to 1.5 is a turn, which makes right, left, right: three drags.
    for (const Case& c :
         {Case{{0, 0.1f, -0.1f, 0.2f}, 0}, Case{{0, 1, 2, 3}, 1}, Case{{0, 2, 1.8f, 2.5f}, 1},
          Case{{0, 2, 1.5f, 2.5f}, 3}, Case{{0, -2, 2, -2, 2}, 4}}) {
        droplets::DragCounter d(0.3f);
        for (float x : c.xs) d.Track(x);
        EXPECT_EQ(d.drags(), c.drags) << c.xs.size();
    }
}

}  // namespace
