/*
 * Picks a random start point, direction and speed for each particle of a burst and emits the
 * particles one by one. All randomness comes from the single state rng_, so adding or removing a
 * draw changes everything after it. Vivid stands apart: Burst uses its colours as given, so a
 * caller wanting them brightened applies it first.
 */
#include "app/fx/BreakBurst.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/Transform.h"
#include "platform/graphics/ParticleSystem.h"

namespace {
// A direction fanned upward by up to `spreadDeg` either side.
engine::Vec3 Fan(float angle01, float spreadDeg) {
    // With a spread of 70, inputs 0, 0.5 and 1 give 20, 90 (straight up) and 160 degrees.
    const float a = glm::radians(90.0f + (2.0f * angle01 - 1.0f) * spreadDeg);
    return {std::cos(a), std::sin(a), 0.0f};
}
}  // namespace

float BreakBurst::Random01() {
    // xorshift32: cheap, and the same burst every run for a given order of breaks.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Keeps the low 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(rng_ & 0xffffffu) / static_cast<float>(0x1000000);
}

engine::Color BreakBurst::Vivid(const engine::Color& c) {
    const float hi = std::max({c.x, c.y, c.z}), lo = std::min({c.x, c.y, c.z});
    const float v = std::max(hi, 0.9f);
    const float s = std::max(hi > 0 ? (hi - lo) / hi : 0.0f, 0.65f);
    // Keep each channel's place between the lowest and the highest: the hue stays.
    auto channel = [&](float x) {
        const float share = hi > lo ? (x - lo) / (hi - lo) : 0.0f;
        // Example: (0.5, 0.25, 0.25) has v 0.9 and s raised from 0.5 to 0.65, giving (0.9, 0.315,
        // 0.315).
        return v * (1.0f - s * (1.0f - share));
    };
    return {channel(c.x), channel(c.y), channel(c.z), c.w};
}

void BreakBurst::Burst(const engine::Vec3& left, const engine::Vec3& right,
                       std::span<const engine::Color> colours) {
    using engine::graphics::EmitParams;
    using engine::graphics::ToColor32;
    if (Glass) {
        for (int i = 0; i < GlassPieces; ++i) {
            EmitParams p;
            p.position =
                Glass->transform().InverseTransformPoint(glm::mix(left, right, Random01()));
            // The position is converted to the system's frame but the velocity is not, which is
            // why the system must stay unrotated and unscaled. The factor runs from 0.5 to 1.5.
            p.velocity = Fan(Random01(), 70.0f) * GlassSpeed * (0.5f + Random01());
            Glass->Emit(p, 1);
        }
    }
    if (Confetti) {
        for (int i = 0; i < ConfettiPieces; ++i) {
            EmitParams p;
            p.position =
                Confetti->transform().InverseTransformPoint(glm::mix(left, right, Random01()));
            p.velocity = Fan(Random01(), 45.0f) * ConfettiSpeed * (0.6f + 0.6f * Random01());
            // The empty check also guards the modulo against a zero size. With three colours,
            // pieces 0, 3 and 6 share the first.
            const engine::Color c = colours.empty()
                                        ? engine::Color(1)
                                        : colours[static_cast<std::size_t>(i) % colours.size()];
            p.startColor = ToColor32(c);
            Confetti->Emit(p, 1);
        }
    }
}
