#pragma once
// The burst of a container breaking: shards of glass thrown up and out from along the bar,
// and confetti in the colours it is given, fanned upward so that it rains over the break.
// Both are particles of two systems of its own (authored in the scene, unrotated and
// unscaled, simulated in world space), so a burst costs no objects and no allocation.
#include <span>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/graphics/Fwd.h"

class BreakBurst : public engine::Component {
  public:
    /// Authored: the shards' system (world space, not playing by itself).
    engine::graphics::ParticleSystem* Glass = nullptr;
    /// Authored: the confetti's system (world space, not playing by itself).
    engine::graphics::ParticleSystem* Confetti = nullptr;
    /// Authored: how many of each a burst throws.
    int GlassPieces = 28;
    int ConfettiPieces = 90;
    /// Authored: launch speeds, world units a second.
    float GlassSpeed = 5.0f;
    float ConfettiSpeed = 9.0f;

    /// Throws a burst along the bar from `left` to `right` (world points); confetti in
    /// `colours` taken in turn (white without any).
    void Burst(const engine::Vec3& left, const engine::Vec3& right,
               std::span<const engine::Color> colours);

    /// Bright enough to read as confetti on a pale background: the same hue, saturation
    /// at least 0.65 and value at least 0.9.
    static engine::Color Vivid(const engine::Color& c);

  private:
    float Random01();
    unsigned rng_ = 0x9e3779b9u;
};
