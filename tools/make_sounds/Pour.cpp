// A trickle: a soft band of running-water noise under a stream of small bubbles. Every
// part is laid round the loop (wrapped bubbles, ring-filtered noise, a swell with a whole
// number of cycles), so the end flows into the start.
#include <cmath>
#include <numbers>

#include "tools/make_sounds/Sounds.h"

namespace sounds {

Samples Pour() {
    constexpr double kSeconds = 2.0;
    constexpr double kBubblesPerSecond = 18.0;
    Rng rng(0x90E7u);
    const std::size_t n = Frames(kSeconds);
    Samples out(n);

    Samples bed(n);
    for (float& s : bed) s = rng.Noise();
    BandPassLoop(bed, 1100.0, 0.8);
    for (std::size_t i = 0; i < n; ++i) {
        double swell = 2.0 * std::numbers::pi * double(i) / double(n);
        bed[i] *= float(0.8 + 0.2 * std::sin(3.0 * swell) + 0.1 * std::sin(5.0 * swell + 1.0));
    }
    Mix(out, bed, 0, 0.25f);

    // Poisson arrivals; small bubbles ring higher and shorter, and rise as they close.
    for (double t = 0.0;;) {
        t += -std::log(1.0 - rng.Uniform()) / kBubblesPerSecond;
        if (t >= kSeconds) break;
        double hz = 550.0 * std::pow(3.5, rng.Uniform());
        double decay = 0.012 * std::sqrt(900.0 / hz);
        Samples bubble = Chirp(hz, hz * 1.7, 2.0 * decay, decay, 7.0 * decay, 0.0015);
        MixWrapped(out, bubble, Frames(t), float(rng.Range(0.35, 1.0)));
    }
    return out;
}

}  // namespace sounds
