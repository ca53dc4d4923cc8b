#pragma once
// The game's sounds, each a recipe. Levels are set afterwards (main.cpp), so a recipe
// only shapes the sound.
#include "tools/make_sounds/Synth.h"

namespace sounds {

/// A soft wooden tick for buttons, ~60 ms.
Samples Button();
/// MIDI note of the gate note as recorded; the game plays the other notes of the scale by
/// pitch (GateChime).
inline constexpr int kGateNote = 72;  // C5
/// The gate note: a mallet struck on a wooden bar with a drop of water at its onset,
/// ~0.45 s, tuned to kGateNote.
Samples Positive();
/// The break, in stereo: a plank cracking (snap, splinters, thump) in the middle under a
/// burst of glass spread wide, ~1.2 s; the loudest sound of a level.
Channels Break();
/// A bright rising chime for the win, ~1.5 s.
Samples Win();
/// A soft falling phrase for a lost level, ~1.5 s.
Samples Lose();
/// Trickling, bubbling water while the spout pours; a seamless 2 s loop.
Samples Pour();

/// Tempo and length of the music loop: a whole number of bars, a whole number of
/// samples per beat.
inline constexpr int kMusicBpm = 126;
inline constexpr int kMusicBars = 8;
/// Light background music, C major, seamless loop of kMusicBars bars of 4/4.
Samples Music();

}  // namespace sounds
