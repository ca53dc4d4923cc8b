/*
 * Generates, filters and mixes float sample buffers at kRate. Tone, Chirp and NoiseBurst return a
 * new buffer shaped by an exponential decay and the linear Attack ramp; the filters, normalisers
 * and fade rewrite a buffer in place, and the mixing functions add one buffer into another. No
 * state survives between calls except in the Rng the caller holds, so the order of draws decides
 * the samples.
 */
#include "tools/make_sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sounds {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // The history shifts only after y is computed from the old values. Past outputs stay in
    // double, so rounding to float never feeds back into the filter.
    float operator()(float in) {
        double y = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = y;
        return float(y);
    }
};

Biquad MakeBandPass(double hz, double q) {
    double w0 = kTwoPi * hz / kRate, alpha = std::sin(w0) / (2.0 * q), a0 = 1.0 + alpha;
    return Biquad{alpha / a0, 0.0, -alpha / a0, -2.0 * std::cos(w0) / a0, (1.0 - alpha) / a0};
}

double Attack(double t, double attack) {
    return attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
}

}  // namespace

std::size_t Frames(double seconds) {
    return std::size_t(std::lround(seconds * kRate));
}

double Midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Stepping from state 0 leaves just the increment; the seed is added to that, and a second step
// mixes it in.
Rng::Rng(std::uint64_t seed) : state_(0) {
    Next();
    state_ += seed;
    Next();
}

std::uint32_t Rng::Next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rot = std::uint32_t(old >> 59u);
    // Rotates right by the top five bits of the old state. The & 31 turns a left shift of 32,
    // undefined for a 32-bit value, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double Rng::Uniform() {
    // Dividing by 2^32 keeps even the largest draw below 1, so a caller can take log(1 -
    // Uniform()) without reaching log(0).
    return Next() / 4294967296.0;
}
double Rng::Range(double lo, double hi) {
    return lo + (hi - lo) * Uniform();
}
float Rng::Noise() {
    return float(Range(-1.0, 1.0));
}

Samples Tone(double hz, double seconds, std::initializer_list<Partial> partials, double attack) {
    Samples out(Frames(seconds));
    for (const Partial& p : partials) {
        double f = hz * p.ratio;
        if (f >= 0.45 * kRate) continue;  // above what the rate can carry: it would alias
        for (std::size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / kRate;
            out[i] += float(p.amplitude * std::exp(-t / p.decay) * std::sin(kTwoPi * f * t));
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) out[i] *= float(Attack(double(i) / kRate, attack));
    return out;
}

Samples Chirp(double hz0, double hz1, double glide, double decay, double seconds, double attack) {
    Samples out(Frames(seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // After one glide time about 63% of the way is covered: from 1000 towards 1700 Hz it
        // stands near 1442.
        double f = hz1 + (hz0 - hz1) * std::exp(-t / glide);
        out[i] = float(std::sin(phase) * std::exp(-t / decay) * Attack(t, attack));
        phase = std::fmod(phase + kTwoPi * f / kRate, kTwoPi);
    }
    return out;
}

Samples NoiseBurst(Rng& rng, double seconds, double decay, double attack) {
    Samples out(Frames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        out[i] = float(rng.Noise() * std::exp(-t / decay) * Attack(t, attack));
    }
    return out;
}

void BandPass(Samples& x, double hz, double q) {
    Biquad f = MakeBandPass(hz, q);
    for (float& s : x) s = f(s);
}

void BandPassLoop(Samples& x, double hz, double q) {
    Biquad f = MakeBandPass(hz, q);
    for (float s : x) f(s);  // warm-up lap: the state settles to the loop's own
    for (float& s : x) s = f(s);
}

void LowPass(Samples& x, double hz) {
    // a is the share of the gap to the input closed per sample, between 0 and 1 for a positive hz,
    // so y cannot overshoot; 1000 Hz gives about 0.133.
    double a = 1.0 - std::exp(-kTwoPi * hz / kRate), y = 0.0;
    for (float& s : x) {
        y += a * (s - y);
        s = float(y);
    }
}

void HighPass(Samples& x, double hz) {
    double a = 1.0 - std::exp(-kTwoPi * hz / kRate), low = 0.0;
    for (float& s : x) {
        low += a * (s - low);
        s = float(s - low);
    }
}

void Mix(Samples& out, const Samples& sound, std::size_t start, float gain) {
    for (std::size_t i = 0; i < sound.size() && start + i < out.size(); ++i) {
        out[start + i] += gain * sound[i];
    }
}

void MixWrapped(Samples& out, const Samples& sound, std::size_t start, float gain) {
    // The modulo lets a sound longer than the loop wrap several times. out must not be empty when
    // sound has samples, or the modulo divides by zero.
    for (std::size_t i = 0; i < sound.size(); ++i) out[(start + i) % out.size()] += gain * sound[i];
}

float Peak(const Samples& x) {
    float peak = 0.0f;
    for (float s : x) peak = std::max(peak, std::abs(s));
    return peak;
}

void NormalizePeak(Samples& x, float target) {
    float peak = Peak(x);
    // Silence has no peak to scale, so it stays as it is instead of being divided by zero.
    if (peak <= 0.0f) return;
    for (float& s : x) s *= target / peak;
}

void NormalizePeak(Channels& x, float target) {
    float peak = 0.0f;
    for (const Samples& c : x) peak = std::max(peak, Peak(c));
    if (peak <= 0.0f) return;
    for (Samples& c : x)
        for (float& s : c) s *= target / peak;
}

void MixPanned(Channels& stereo, const Samples& sound, std::size_t start, float gain, double pan) {
    const double angle = (pan + 1.0) * std::numbers::pi / 4.0;  // 0 (left) .. pi/2 (right)
    Mix(stereo[0], sound, start, gain * float(std::cos(angle)));
    Mix(stereo[1], sound, start, gain * float(std::sin(angle)));
}

void FadeOutEnd(Samples& x, double seconds) {
    std::size_t n = std::min(x.size(), Frames(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        // Counting from i + 1 makes k exactly 1 on the last sample, so the fade ends at 0: with n
        // = 4 the factors are about 0.85, 0.5, 0.15 and 0.
        double k = double(i + 1) / double(n);  // 1/n .. 1 into the fade
        x[x.size() - n + i] *= float(0.5 + 0.5 * std::cos(std::numbers::pi * k));
    }
}

}  // namespace sounds
