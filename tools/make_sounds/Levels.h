#pragma once
// Numbers that stand in for listening: peak, RMS, the loudest 50 ms, and how smoothly a
// loop's end runs into its start.
#include "tools/make_sounds/Synth.h"

namespace sounds {

struct Levels {
    float peak = 0;     ///< largest absolute sample
    float rms = 0;      ///< over the whole sound
    float loudest = 0;  ///< RMS of the loudest 50 ms window: how loud it feels at its top
};

/// Levels of x; windows of a loop wrap round its end.
Levels Measure(const Samples& x, bool loop);
/// Level in dB relative to full scale (-inf for 0).
double Dbfs(double level);

/// How far the sample after a loop's end (its first) is from where the wave was heading:
/// the second difference across the seam, and the largest one anywhere inside.
struct Seam {
    float atSeam = 0, largestInside = 0;
};
Seam MeasureSeam(const Samples& x);

}  // namespace sounds
