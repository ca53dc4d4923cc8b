#pragma once
// Small building blocks for synthesising sounds: a seeded random source, decaying tones,
// noise, filters, and mixing that can wrap around the end of a loop.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace sounds {

inline constexpr int kRate = 44100;  ///< samples per second of every file
using Samples = std::vector<float>;
/// One Samples per channel, all of one length: {mono} or {left, right}.
using Channels = std::vector<Samples>;

/// Whole samples in seconds.
std::size_t Frames(double seconds);
/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double Midi(int note);

/// PCG32: the same numbers on every machine and compiler, unlike std distributions.
class Rng {
  public:
    explicit Rng(std::uint64_t seed);
    std::uint32_t Next();
    /// Uniform in [0, 1).
    double Uniform();
    /// Uniform in [lo, hi).
    double Range(double lo, double hi);
    /// Uniform in [-1, 1): white noise.
    float Noise();

  private:
    std::uint64_t state_;
};

/// One sine component of a tone: frequency ratio to the fundamental, amplitude, and
/// the time constant of its exponential decay in seconds.
struct Partial {
    double ratio, amplitude, decay;
};

/// A struck tone: partials over a fundamental, each starting at phase 0 after a linear
/// attack (seconds), for the given length.
Samples Tone(double hz, double seconds, std::initializer_list<Partial> partials,
             double attack = 0.002);
/// A sine whose frequency glides exponentially from hz0 towards hz1 with time constant
/// glide (seconds), decaying with time constant decay; phase is integrated, so no jumps.
Samples Chirp(double hz0, double hz1, double glide, double decay, double seconds,
              double attack = 0.001);
/// White noise with an exponential decay envelope.
Samples NoiseBurst(Rng& rng, double seconds, double decay, double attack = 0.0005);

/// RBJ biquad band-pass (constant peak gain), run over a buffer in place.
void BandPass(Samples& x, double hz, double q);
/// One-pole low-pass over a buffer in place.
void LowPass(Samples& x, double hz);
/// One-pole high-pass over a buffer in place.
void HighPass(Samples& x, double hz);
/// Band-pass over a loop: runs twice round the ring so the filter's state at the start
/// is the one it has at the end, leaving no seam.
void BandPassLoop(Samples& x, double hz, double q);

/// Adds sound (times gain) into out from sample start; what passes the end is dropped.
void Mix(Samples& out, const Samples& sound, std::size_t start, float gain = 1.0f);
/// Adds sound (times gain) into a loop from sample start; what passes the end wraps to
/// the beginning, exactly as it would sound when the loop repeats.
void MixWrapped(Samples& out, const Samples& sound, std::size_t start, float gain = 1.0f);

/// Largest absolute sample.
float Peak(const Samples& x);
/// Multiplies so the peak becomes target.
void NormalizePeak(Samples& x, float target);
/// Multiplies every channel alike so the peak over all of them becomes target.
void NormalizePeak(Channels& x, float target);
/// Adds sound into the left and right channels from sample start, placed at pan (-1 left,
/// 0 centre, 1 right) with constant power.
void MixPanned(Channels& stereo, const Samples& sound, std::size_t start, float gain, double pan);
/// Cosine fade to zero over the last seconds (for one-shots only, never loops).
void FadeOutEnd(Samples& x, double seconds);

}  // namespace sounds
