#pragma once
// How much a strategy delivers: a level played by the bot with one stage's target out of
// reach, so its glass takes everything that strategy brings to it. The level's balance is
// its target against what the best steering delivers (about 70-85 % of it).
#include <filesystem>

#include "app/bot/AutoPlayer.h"

namespace droplets {

struct Delivery {
    int target = 0;      ///< the stage's own target as authored
    int delivered = -1;  ///< droplets in its glass when the run ended; -1: never reached
};

/// What `strategy` delivers into the glass of `stage` (0 the first) of `level`, the other
/// stages keeping their targets; the run ends with the lose panel (a stalled level) or
/// after `maxSeconds` of game time. A stage the level does not have gives delivered -1.
Delivery Delivered(int level, int stage, BotStrategy strategy, const std::filesystem::path& assets,
                   double maxSeconds);

}  // namespace droplets
