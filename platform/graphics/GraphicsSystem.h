#pragma once
// The frame hook of this module: advances every enabled particle system once a frame on
// game time (time scale 0 holds them), after tweens (order 0) and animation (order 10), so
// an effect switched on or moved by them this frame already counts.
#include <cstddef>
#include <span>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/graphics/Fwd.h"

namespace engine::graphics {

class GraphicsSystem : public System {
  public:
    GraphicsSystem() { order = 20; }
    /// The engine's graphics system; throws when graphics::Install was not called.
    static GraphicsSystem& Of(Engine& engine);

    void AfterRoutines(Engine& engine) override;

    /// Particle systems advanced each frame (they add and remove themselves as they are
    /// switched on and off).
    void Add(ParticleSystem* ps);
    void Remove(ParticleSystem* ps);
    std::size_t ParticleSystemCount() const { return count_; }
    /// The particle systems in the order they were added (no empty slots between frames).
    std::span<ParticleSystem* const> ParticleSystems() const { return systems_; }

  private:
    void Compact();

    std::vector<ParticleSystem*> systems_;
    std::size_t count_ = 0;
    bool iterating_ = false;
    bool holes_ = false;
};

/// Settings of the graphics module (none yet).
struct GraphicsDef {};
/// Adds the GraphicsSystem to the engine (once) and registers the graphics types.
GraphicsSystem& Install(Engine& engine, const GraphicsDef& def = {});

}  // namespace engine::graphics
