#pragma once
// The game's sounds, each a recipe. Levels are set afterwards (main.cpp), so a recipe
// only shapes the sound.
#include "tools/make_sounds/Synth.h"

namespace sounds {

/// A soft wooden tick for buttons, ~60 ms.
Samples Button();
/// A bubbly upward pop for gate entries, ~0.18 s.
Samples Positive();
/// A plank cracking: snap, splinters and a dull thump, ~0.6 s.
Samples Break();
/// A bright rising chime for the win, ~1.5 s.
Samples Win();
/// A small wet splat, ~0.2 s.
Samples Splat();
/// Trickling, bubbling water while the spout pours; a seamless 2 s loop.
Samples Pour();

/// Tempo and length of the music loop: a whole number of bars, a whole number of
/// samples per beat.
inline constexpr int kMusicBpm = 126;
inline constexpr int kMusicBars = 8;
/// Light background music, C major, seamless loop of kMusicBars bars of 4/4.
Samples Music();

}  // namespace sounds
