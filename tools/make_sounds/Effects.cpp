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
    // A marimba-like bar: a warm fundamental, its bright fourth harmonic dying fast, and a
    // quick upward plip at the onset that says "water".
    const double hz = Midi(kGateNote);
    Samples out = Tone(hz, 0.45, {{1.0, 1.0, 0.16}, {4.0, 0.3, 0.025}, {9.9, 0.08, 0.008}}, 0.001);
    Mix(out, Chirp(2.0 * hz, 3.2 * hz, 0.012, 0.012, 0.06, 0.0005), 0, 0.3f);
    FadeOutEnd(out, 0.08);
    return out;
}

Channels Break() {
    // The crack sits in the middle at full level in both channels (a mono sound would be
    // panned 3 dB down in each); the glass spreads across the stereo field around it.
    Rng rng(0xC2AC4u);
    Samples crack(Frames(1.2));
    Samples snap = NoiseBurst(rng, 0.12, 0.016, 0.0003);
    BandPass(snap, 2600.0, 0.9);
    Mix(crack, snap, 0, 1.6f);
    Samples air = NoiseBurst(rng, 0.05, 0.006, 0.0002);  // the crack's top, up to 20 kHz
    HighPass(air, 7000.0);
    Mix(crack, air, 0, 0.8f);
    for (int i = 0; i < 9; ++i) {  // splinters in the first 160 ms
        Samples splinter = NoiseBurst(rng, 0.02, 0.003, 0.0002);
        BandPass(splinter, rng.Range(1500.0, 4200.0), 1.5);
        Mix(crack, splinter, Frames(rng.Range(0.008, 0.16)), float(rng.Range(0.5, 1.1)));
    }
    Mix(crack, Chirp(120.0, 70.0, 0.05, 0.07, 0.4, 0.001), 0, 0.45f);  // the plank's thump
    Samples tail = NoiseBurst(rng, 0.6, 0.12, 0.002);
    LowPass(tail, 1200.0);
    Mix(crack, tail, Frames(0.01), 0.35f);
    Channels out{crack, crack};

    // The glass: a hiss of its own in each channel under shards ringing at inharmonic high
    // pitches, thick at first, then a few last ones tinkling down, each somewhere between
    // left and right.
    for (Samples& channel : out) {
        Samples burst = NoiseBurst(rng, 0.5, 0.09, 0.004);
        HighPass(burst, 3500.0);
        Mix(channel, burst, Frames(0.01), 0.4f);
    }
    for (int i = 0; i < 36; ++i) {
        const double at = 0.01 + 0.7 * std::pow(rng.Uniform(), 2.5);
        const double hz = rng.Range(2200.0, 7400.0);
        const double ring = rng.Range(0.05, 0.2);
        Samples shard = Tone(hz, 5.0 * ring, {{1.0, 1.0, ring}, {2.32, 0.4, ring / 3.0}}, 0.0003);
        MixPanned(out, shard, Frames(at), float(rng.Range(0.2, 0.45) * (1.0 - 0.8 * at)),
                  rng.Range(-0.9, 0.9));
    }
    for (Samples& channel : out) FadeOutEnd(channel, 0.08);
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

Samples Lose() {
    // E5 C5 A4, then G4 held and sinking a little: soft sine-like notes, no blame in them.
    struct Step {
        double at;
        int note;
        double seconds;
    };
    const Step steps[] = {{0.0, 76, 0.32}, {0.24, 72, 0.32}, {0.48, 69, 0.36}, {0.74, 67, 0.8}};
    Samples out(Frames(1.6));
    for (const Step& s : steps) {
        Samples note = Tone(Midi(s.note), s.seconds + 0.15,
                            {{1.0, 1.0, 0.5}, {2.0, 0.18, 0.2}, {3.0, 0.05, 0.1}}, 0.012);
        FadeOutEnd(note, 0.15);
        Mix(out, note, Frames(s.at), s.note == 67 ? 0.9f : 0.7f);
    }
    Mix(out, Chirp(Midi(67), Midi(66), 0.4, 0.45, 0.8, 0.02), Frames(0.74), 0.25f);
    FadeOutEnd(out, 0.1);
    return out;
}

}  // namespace sounds
