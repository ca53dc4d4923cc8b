// The one-shot effects. Each ends with a short fade so a file never stops on a jump.
#include <cmath>

#include "tools/make_sounds/Sounds.h"

namespace sounds {

Samples Button() {
    // A bright tick on a short woody body; 0.5 ms attack keeps the onset from clicking.
    Samples out = Tone(2200.0, 0.06, {{1.0, 0.55, 0.006}}, 0.0005);
    Mix(out, Tone(760.0, 0.06, {{1.0, 0.6, 0.018}, {2.02, 0.15, 0.01}}, 0.001), 0);
    Rng rng(0xB0770Du);
    Samples grain = NoiseBurst(rng, 0.01, 0.0015);
    HighPass(grain, 3000.0);
    Mix(out, grain, 0, 0.25f);
    FadeOutEnd(out, 0.01);
    return out;
}

Samples Positive() {
    // Two bubbles: pitch rises as each one closes, the second higher and smaller.
    Samples out = Chirp(420.0, 1250.0, 0.03, 0.035, 0.18, 0.002);
    Mix(out, Chirp(700.0, 1800.0, 0.025, 0.025, 0.12, 0.002), Frames(0.05), 0.55f);
    FadeOutEnd(out, 0.02);
    return out;
}

Samples Break() {
    Rng rng(0xC2AC4u);
    Samples out(Frames(0.6));
    Samples snap = NoiseBurst(rng, 0.12, 0.016, 0.0003);
    BandPass(snap, 2600.0, 0.9);
    Mix(out, snap, 0, 1.6f);
    for (int i = 0; i < 9; ++i) {  // splinters in the first 160 ms
        Samples splinter = NoiseBurst(rng, 0.02, 0.003, 0.0002);
        BandPass(splinter, rng.Range(1500.0, 4200.0), 1.5);
        Mix(out, splinter, Frames(rng.Range(0.008, 0.16)), float(rng.Range(0.5, 1.1)));
    }
    Mix(out, Chirp(120.0, 70.0, 0.05, 0.07, 0.4, 0.001), 0, 0.45f);  // the plank's thump
    Samples tail = NoiseBurst(rng, 0.6, 0.12, 0.002);
    LowPass(tail, 1200.0);
    Mix(out, tail, Frames(0.01), 0.35f);
    FadeOutEnd(out, 0.05);
    return out;
}

Samples Win() {
    // C6 E6 G6 C7 rising; glockenspiel-like partials (1, 2.76, 5.4) ring and fade.
    const int notes[] = {84, 88, 91, 96};
    Samples out(Frames(1.5));
    for (int i = 0; i < 4; ++i) {
        double ring = i == 3 ? 0.55 : 0.32;
        Samples bell =
            Tone(Midi(notes[i]), 1.5 - 0.08 * i,
                 {{1.0, 1.0, ring}, {2.76, 0.35, ring / 3.0}, {5.4, 0.12, ring / 6.0}}, 0.002);
        Mix(out, bell, Frames(0.08 * i), i == 3 ? 1.0f : 0.8f);
    }
    FadeOutEnd(out, 0.08);
    return out;
}

Samples Splat() {
    Rng rng(0x5B1A7u);
    Samples out(Frames(0.2));
    Samples wet = NoiseBurst(rng, 0.2, 0.03, 0.001);
    LowPass(wet, 1400.0);
    LowPass(wet, 1400.0);
    Mix(out, wet, 0, 1.0f);
    Mix(out, Chirp(320.0, 110.0, 0.03, 0.04, 0.2, 0.001), 0, 0.35f);
    FadeOutEnd(out, 0.03);
    return out;
}

}  // namespace sounds
