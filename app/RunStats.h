#pragma once
// Counters of a run that tools and the command line read (--quit-after-wins, the level
// checker): one set per engine, kept in its context, so a new engine counts from zero.
#include "platform/core/Engine.h"

namespace droplets {

struct RunStats {
    int wins = 0;           // levels won since start-up
    int levelsStarted = 0;  // game scenes composed with a level
    long long poured = 0;   // droplets released by spouts
    long long cloned = 0;   // droplets made by gates

    /// The counters of `engine`'s run.
    static RunStats& Of(engine::Engine& engine) {
        return engine.context().FindOrEmplace<RunStats>();
    }
};

}  // namespace droplets
