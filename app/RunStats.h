#pragma once
// Counters of the current run that tools and the command line read (--quit-after-wins,
// the level checker). Plain statics: the game runs on one thread.
namespace droplets {

struct RunStats {
    static inline int wins = 0;           // levels won since start-up
    static inline int levelsStarted = 0;  // game scenes composed with a level
    static inline long long poured = 0;   // droplets released by spouts
    static inline long long cloned = 0;   // droplets made by gates
    static void Reset() {
        wins = levelsStarted = 0;
        poured = cloned = 0;
    }
};

}  // namespace droplets
