#pragma once
// Emits two particles of one authored particle system at a world point with a given
// colour, shaped by the system's own emission shape. Reachable through `Singleton` from
// its first frame on.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/graphics/Fwd.h"

class FructuredParticleManager : public engine::Component {
  public:
    /// Particles added by each Emit.
    static constexpr int kParticlesPerEmit = 2;

    /// The instance, from its first frame on (null before, and once it is destroyed).
    static inline FructuredParticleManager* Singleton = nullptr;
    /// Authored: the system Emit emits into and plays.
    engine::graphics::ParticleSystem* system1 = nullptr;

    /// Emits two particles of colour `color` (RGBA 0..1) around world point `GlobalPos`,
    /// converted into this object's local frame, and starts system1 playing. Every other
    /// particle property comes from system1's settings.
    void Emit(const engine::Vec3& GlobalPos, const engine::Color& color);

    void Start() override;
    void Destroying() override;
};
