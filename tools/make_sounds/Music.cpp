// The background loop: pad chords, a plucked arpeggio, a bell melody, bass and soft
// percussion over eight bars. Notes are laid into the loop with wrap-around, so tails
// that ring past the last bar sound at the start, as they do when the loop repeats; the
// file is exactly eight bars long and nothing is faded at its ends.
#include "tools/make_sounds/Sounds.h"

namespace sounds {
namespace {

static_assert(kRate * 60 % kMusicBpm == 0, "a beat must be a whole number of samples");
constexpr std::size_t kBeat = kRate * 60 / kMusicBpm;
constexpr std::size_t kBar = 4 * kBeat;
constexpr double kBeatSeconds = 60.0 / kMusicBpm;

struct Bar {
    int bass;
    int chord[3];
};
// C G Am F | C Em F G, the last bar leading back to the first.
constexpr Bar kBars[kMusicBars] = {
    {48, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}},
    {48, {60, 64, 67}}, {40, {59, 64, 67}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
};

struct MelodyNote {
    double beat, beats;
    int note;
};
constexpr MelodyNote kMelody[] = {
    {0, 1, 76},  {1, 1, 79},    {2, 2, 84},      {4, 1, 83},    {5, 0.5, 81},    {5.5, 0.5, 79},
    {6, 2, 74},  {8, 1, 72},    {9, 1, 76},      {10, 1.5, 81}, {11.5, 0.5, 79}, {12, 1, 77},
    {13, 1, 76}, {14, 2, 72},   {16, 1, 76},     {17, 1, 79},   {18, 1, 84},     {19, 1, 86},
    {20, 2, 83}, {22, 1, 79},   {23, 1, 76},     {24, 1, 81},   {25, 1, 84},     {26, 1, 81},
    {27, 1, 77}, {28, 1.5, 79}, {29.5, 0.5, 77}, {30, 1, 74},   {31, 1, 71},
};

// A struck note that is let go after `seconds` with a short release, never cut.
Samples Note(double hz, double seconds, std::initializer_list<Partial> partials, double attack,
             double release) {
    Samples s = Tone(hz, seconds + release, partials, attack);
    FadeOutEnd(s, release);
    return s;
}

std::size_t At(double beats) {
    return std::size_t(beats * double(kBeat) + 0.5);
}

}  // namespace

Samples Music() {
    Rng rng(0x5EA5u);
    Samples loop(kMusicBars * kBar);
    const double bar = 4 * kBeatSeconds;

    for (int b = 0; b < kMusicBars; ++b) {
        const Bar& chord = kBars[b];
        const std::size_t start = std::size_t(b) * kBar;
        for (int note : chord.chord) {  // soft pad, held the whole bar
            MixWrapped(loop, Note(Midi(note), bar, {{1.0, 1.0, 3.0}, {2.0, 0.2, 1.2}}, 0.05, 0.25),
                       start, 0.06f);
        }
        for (double beat : {0.0, 2.0, 3.5}) {  // bass: root, root, pickup
            MixWrapped(loop,
                       Note(Midi(chord.bass), beat < 3.0 ? 1.6 * kBeatSeconds : 0.4 * kBeatSeconds,
                            {{1.0, 1.0, 0.5}, {2.0, 0.35, 0.2}, {3.0, 0.12, 0.1}}, 0.006, 0.06),
                       start + At(beat), 0.32f);
        }
        const int arp[8] = {0, 1, 2, 1, 0, 2, 1, 2};  // plucked eighths an octave up
        for (int e = 0; e < 8; ++e) {
            int note = chord.chord[arp[e]] + 12;
            float velocity = float((e % 2 ? 0.75 : 1.0) * rng.Range(0.85, 1.0));
            MixWrapped(loop,
                       Note(Midi(note), 0.3, {{1.0, 1.0, 0.16}, {3.9, 0.12, 0.03}}, 0.002, 0.05),
                       start + At(0.5 * e), 0.1f * velocity);
        }
        for (double beat : {0.0, 2.0}) {  // soft kick
            MixWrapped(loop, Chirp(110.0, 48.0, 0.03, 0.09, 0.3, 0.001), start + At(beat), 0.3f);
        }
        for (double beat : {1.0, 3.0}) {  // snap on the back beats
            Samples snap = NoiseBurst(rng, 0.12, 0.02, 0.0005);
            BandPass(snap, 1800.0, 1.2);
            MixWrapped(loop, snap, start + At(beat), 0.35f);
        }
        for (int e = 0; e < 8; ++e) {  // shaker, accented off the beat
            Samples shake = NoiseBurst(rng, 0.06, 0.012, 0.002);
            HighPass(shake, 5000.0);
            MixWrapped(loop, shake, start + At(0.5 * e), e % 2 ? 0.09f : 0.045f);
        }
    }
    for (const MelodyNote& m : kMelody) {
        MixWrapped(loop,
                   Note(Midi(m.note), m.beats * kBeatSeconds,
                        {{1.0, 1.0, 0.6}, {2.0, 0.22, 0.3}, {3.0, 0.07, 0.15}}, 0.012, 0.2),
                   At(m.beat), 0.2f);
    }
    return loop;
}

}  // namespace sounds
