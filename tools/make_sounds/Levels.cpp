/*
 * Measures sample buffers without changing them: one pass gives peak and RMS, a sliding window
 * finds the loudest stretch, and a separate check compares the bend at a loop's joint with those
 * inside.
 */
#include "tools/make_sounds/Levels.h"

#include <algorithm>
#include <cmath>

namespace sounds {

Levels Measure(const Samples& x, bool loop) {
    Levels l;
    double sum = 0.0;
    for (float s : x) {
        l.peak = std::max(l.peak, std::abs(s));
        sum += double(s) * s;
    }
    l.rms = x.empty() ? 0.0f : float(std::sqrt(sum / double(x.size())));

    const std::size_t window = Frames(0.05), hop = Frames(0.005);
    const std::size_t last = loop ? x.size() : (x.size() > window ? x.size() - window : 0);
    for (std::size_t start = 0; start <= last && start < x.size(); start += hop) {
        double w = 0.0;
        for (std::size_t i = 0; i < window; ++i) {
            std::size_t at = start + i;
            if (at >= x.size()) {
                if (!loop) break;
                at %= x.size();
            }
            w += double(x[at]) * x[at];
        }
        // Dividing by the full window counts missing samples as silence: a one-shot of constant 1
        // lasting 25 ms gives sqrt(0.5), about 0.71.
        l.loudest = std::max(l.loudest, float(std::sqrt(w / double(window))));
    }
    return l;
}

double Dbfs(double level) {
    return 20.0 * std::log10(level);
}

Seam MeasureSeam(const Samples& x) {
    Seam seam;
    const std::size_t n = x.size();
    auto step = [&](std::size_t i) {  // second difference centred on sample i, wrapped
        return std::abs(x[(i + 1) % n] - 2.0f * x[i] + x[(i + n - 1) % n]);
    };
    // The triples centred on the last and first samples both span the joint; x must not be empty,
    // as step wraps modulo n.
    seam.atSeam = std::max(step(n - 1), step(0));
    for (std::size_t i = 1; i + 1 < n; ++i)
        seam.largestInside = std::max(seam.largestInside, step(i));
    return seam;
}

}  // namespace sounds
