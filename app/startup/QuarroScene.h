#pragma once
// The game's own scenes by identifier; an identifier's name is its scene's name.
#include <cstdint>
#include <string>

enum class QuarroScene : std::int32_t {
    None = 0,  ///< loads nothing
    Opening = 1,
    Game = 2,
};

/// The identifier's name ("Opening", "Game", "None"); the number for a value outside the list.
std::string ToString(QuarroScene scene);
