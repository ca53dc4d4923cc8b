// Curve evaluation: step, linear and a monotone cubic for smooth curves.
#include <algorithm>

#include "platform/anim/Anim.h"

namespace engine::anim {
namespace {

// Tangent at interior key k (Fritsch-Butland): 0 at a local extremum, otherwise a weighted
// harmonic mean of the neighbouring slopes, which keeps the curve between its keys.
float InteriorTangent(const std::vector<Key>& keys, std::size_t k) {
    const float h0 = keys[k].time - keys[k - 1].time;
    const float h1 = keys[k + 1].time - keys[k].time;
    if (h0 <= 0 || h1 <= 0) return 0;
    const float d0 = (keys[k].value - keys[k - 1].value) / h0;
    const float d1 = (keys[k + 1].value - keys[k].value) / h1;
    if (d0 * d1 <= 0) return 0;
    return 3 * (h0 + h1) / ((2 * h1 + h0) / d0 + (h1 + 2 * h0) / d1);
}

// Flat at the first and last key, so a two-key curve eases in and out.
float Tangent(const std::vector<Key>& keys, std::size_t k) {
    if (k == 0 || k + 1 >= keys.size()) return 0;
    return InteriorTangent(keys, k);
}

}  // namespace

float EvaluateCurve(const Curve& curve, Interpolation mode, float time) {
    const std::vector<Key>& keys = curve.keys;
    if (keys.empty()) return 0;
    if (time < keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The last key at or before `time`; keys at equal times make a jump to the later one.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& k) { return t < k.time; });
    const std::size_t i = static_cast<std::size_t>(after - keys.begin()) - 1;
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    if (mode == Interpolation::Step) return a.value;
    const float h = b.time - a.time;
    const float s = (time - a.time) / h;
    if (mode == Interpolation::Linear) return a.value + (b.value - a.value) * s;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float m0 = Tangent(keys, i) * h;
    const float m1 = Tangent(keys, i + 1) * h;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * m1;
}

}  // namespace engine::anim
