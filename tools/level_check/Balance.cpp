/*
 * Compares measured play with fixed limits and turns each breach into one line of text. One check
 * takes a stage's droplet counts, the other a level's game seconds and drags. Neither keeps state
 * between calls. The limits are spelled out again as literals in the messages, so a changed
 * constant needs its message changed too.
 */
#include "tools/level_check/Balance.h"

#include <cstdio>

namespace droplets {
namespace {

constexpr double kTargetLow = 0.60, kTargetHigh = 0.85;  // of what best delivers
constexpr double kLosersShare = 0.80;                    // of the target, at most
constexpr double kShortest = 15, kLongest = 30;          // game seconds with best

// Lines longer than 255 characters are cut off by snprintf, not overrun.
std::string Format(const char* fmt, auto... args) {
    char line[256];
    std::snprintf(line, sizeof line, fmt, args...);
    return line;
}

}  // namespace

std::vector<std::string> BalanceFaults(const StageBalance& s) {
    std::vector<std::string> faults;
    const double share = s.best > 0 ? 100.0 * s.target / s.best : 0.0;
    // With a best of 200, targets from 120 to 170 pass. A best of zero or less is a fault in
    // itself, and its share is then printed as 0.
    if (s.best <= 0 || s.target < kTargetLow * s.best || s.target > kTargetHigh * s.best)
        faults.push_back(Format(
            "level %d stage %d: target %d is %.0f %% of the %d the best steering delivers; the "
            "balance rule wants 60 %% to 85 %%",
            s.level, s.stage, s.target, share, s.best));
    for (const auto& [name, got] : {std::pair{"still", s.still}, std::pair{"weakest", s.weakest}})
        if (got > kLosersShare * s.target)
            faults.push_back(
                Format("level %d stage %d: the %s strategy delivers %d, %.0f %% of the target %d; "
                       "the balance rule wants at most 80 %%",
                       s.level, s.stage, name, got, 100.0 * got / s.target, s.target));
    return faults;
}

int DragsNeeded(int level) {
    // The higher level is tested first; the other way round, level 6 would get 2.
    return level >= 6 ? 4 : level >= 3 ? 2 : 0;
}

std::vector<std::string> BestPlayFaults(int level, double seconds, int drags) {
    std::vector<std::string> faults;
    // Both ends are allowed: exactly 15 or 30 seconds passes.
    if (seconds < kShortest || seconds > kLongest)
        faults.push_back(
            Format("level %d: the best strategy takes %.1f game seconds; a level "
                   "lasts 15 to 30",
                   level, seconds));
    if (drags < DragsNeeded(level))
        faults.push_back(
            Format("level %d: the best strategy drags %d times; level %d asks for "
                   "at least %d",
                   level, drags, level, DragsNeeded(level)));
    return faults;
}

}  // namespace droplets
