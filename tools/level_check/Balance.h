#pragma once
// The rules a level's play must meet, each fault one line naming the rule:
// - balance: each stage's target lies between 60 % and 85 % of what the best steering
//   delivers into its glass, and the player who never steers (still) or steers to the
//   weakest gates delivers at most 80 % of it, so the target asks for the good path and the
//   good path reaches it with a margin;
// - play: the best steering takes 15 to 30 game seconds, and from level 3 on it changes
//   direction at least twice (four times on level 6), so one drag never does.
#include <string>
#include <vector>

namespace droplets {

struct StageBalance {
    int level = 0, stage = 0;  ///< stage 1 the first
    int target = 0;
    int best = 0, still = 0, weakest = 0;  ///< droplets each strategy brings into the glass
};

/// One-line faults of the balance rule for one stage; empty when it holds.
std::vector<std::string> BalanceFaults(const StageBalance& s);

/// The most drags the best strategy needs on `level` (1..6): 0, then 2 from level 3, 4 on 6.
int DragsNeeded(int level);

/// One-line faults of the best strategy's play on `level`: its game seconds and its drags.
std::vector<std::string> BestPlayFaults(int level, double seconds, int drags);

}  // namespace droplets
