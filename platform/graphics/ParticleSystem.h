#pragma once
// CPU particles. Each system owns a pool of maxParticles particles made once (on wake, or
// when maxParticles changed, at the next Play or Emit), so emitting and updating never
// allocate. GraphicsSystem advances every enabled system once a frame on game time.
//
// Playing. Play() starts a cycle of `duration` seconds: bursts fire at their times and
// `rateOverTime` particles a second are emitted; a looping system starts the next cycle
// when one ends. Stop() ends emission (particles live on; Stop(true) clears them). A
// system is playing from Play() until Stop(), or, when it does not loop, until its cycle
// has ended and its last particle has died. Once a play has ended (either way) and no
// particle is left, the stop action runs: Disable switches the object off (pooled effects
// switch themselves off so the pool hands them out again), Destroy destroys it. Emit() adds
// particles at once, playing or not. Switching the object off clears the particles; with
// playOnWake, switching it on plays afresh.
//
// Shapes (in the object's local frame): Point, particles leave the origin in a random
// direction in the xy plane; Circle, from a random point in a disc of `radius` in the xy
// plane, outward; Cone, from a disc of `radius` in the xz plane, up (+y) within `angle`
// degrees of the axis, the farther out the more tilted.
//
// Spaces. In Local simulation particles are kept in the object's local frame and move with
// it (its scale scales their motion); in World they are kept in world space once emitted.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/assets/Fwd.h"
#include "platform/graphics/Renderer.h"

namespace engine::graphics {

/// 8-bit RGBA colour.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
};
/// Each channel clamped to 0..1 and rounded to the nearest of 0..255.
Color32 ToColor32(const Color& c);
Color ToColor(Color32 c);

/// A value drawn anew for each particle, uniformly between min and max (equal: constant).
struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}  // NOLINT: a plain number is a constant
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

/// `count` particles emitted at `time` seconds into each cycle (0 <= time < duration).
struct Burst {
    float time = 0;
    int count = 10;
    static void Reflect(assets::StructFields<Burst>& f);
};

enum class EmitShape : int { Point = 0, Circle = 1, Cone = 2 };
enum class SimulationSpace : int { Local = 0, World = 1 };
enum class StopAction : int { None = 0, Disable = 1, Destroy = 2 };

struct Particle {
    Vec3 position{0, 0, 0};   ///< in the simulation space
    float size = 0;           ///< current diameter, world units
    Color color{1, 1, 1, 1};  ///< current colour (start colour faded over the lifetime)
    float rotation = 0;       ///< radians about the view axis
    Vec3 velocity{0, 0, 0};   ///< simulation space, units per second
    float age = 0;            ///< seconds since emission
    float lifetime = 1;       ///< seconds it lives
    float startSize = 0;
    Color startColor{1, 1, 1, 1};
};

/// A particle ready to draw: world position, diameter, colour (tint applied), rotation.
struct ParticleVisual {
    Vec3 position{0, 0, 0};
    float size = 0;
    Color color{1, 1, 1, 1};
    float rotation = 0;
};

/// Overrides for one Emit call; whatever is not set comes from the system's settings.
struct EmitParams {
    std::optional<Vec3> position;  ///< local frame of the system's object
    std::optional<Vec3> velocity;  ///< local frame, units per second
    std::optional<Color32> startColor;
    std::optional<float> startSize;
    std::optional<float> startLifetime;
    /// With a position given: add the shape's offset to it (true) or use it as it is.
    bool applyShapeToPosition = false;
};

/// World gravity that gravityModifier scales (default (0, -9.81, 0)).
void SetParticleGravity(const Vec3& g);
Vec3 ParticleGravity();

class ParticleSystem : public Renderer {
  public:
    // Main
    float duration = 1.0f;  ///< seconds of one cycle
    bool looping = true;
    bool playOnWake = true;
    MinMax startLifetime{1.0f};  ///< seconds
    MinMax startSpeed{2.0f};     ///< units per second
    MinMax startSize{0.2f};      ///< diameter, world units
    MinMax startRotation{0.0f};  ///< degrees
    Color startColor{1, 1, 1, 1};
    float gravityModifier = 0;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    StopAction stopAction = StopAction::None;
    std::uint32_t randomSeed = 0;  ///< 0: seeded from the component's identity
    // Emission
    float rateOverTime = 10;  ///< particles per second while playing
    std::vector<Burst> bursts;
    // Shape
    EmitShape shape = EmitShape::Cone;
    float radius = 0.5f;
    float angle = 25.0f;  ///< cone half angle, degrees (below 90)
    // Over the lifetime (linear from the start values)
    float endSize = 1.0f;   ///< size multiplier reached at the end of life
    float endAlpha = 1.0f;  ///< alpha multiplier reached at the end of life
    // Look
    bool squares = false;  ///< drawn as squares turned by their rotation (confetti), not discs

    void Play();
    /// Ends emission; with `clear` the particles go too.
    void Stop(bool clear = false);
    /// Removes every particle.
    void Clear();
    /// Emits `count` particles now with the system's settings (fewer when the pool is full).
    void Emit(int count);
    void Emit(const EmitParams& params, int count);
    /// Advances `dt` seconds: particles age, move and die; a playing system emits.
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(count_); }
    /// Playing, or particles left.
    bool IsAlive() const { return playing_ || count_ > 0; }
    /// Seconds into the current cycle.
    float time() const { return playTime_; }
    /// The live particles, positions in the simulation space.
    std::span<const Particle> particles() const { return {particles_.data(), count_}; }
    /// Appends the live particles ready to draw (world space, DrawColor() applied).
    void CollectVisuals(std::vector<ParticleVisual>& out) const;
    /// A simulation-space point in world space.
    Vec3 ToWorld(const Vec3& p) const;

    RendererKind kind() const override { return RendererKind::Particles; }
    /// Box around the live particles; a point at the object when there are none.
    Bounds bounds() const override;

    void Wake() override;
    void Enabled() override;
    void Disabled() override;

  private:
    void EnsurePool();
    void EmitOne(const EmitParams* params);
    void EmitBursts(float from, float to);
    void EmitOverTime(float seconds);
    void SampleShape(Vec3& position, Vec3& direction);
    float Random01();
    float Sample(const MinMax& v);

    std::vector<Particle> particles_;  // the pool; the first count_ are alive
    std::size_t count_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool stopPending_ = false;  // a play ended: run the stop action once the last one dies
    float playTime_ = 0;
    float rateCarry_ = 0;  // fraction of a particle owed by rateOverTime
    std::uint32_t rng_ = 0;
};

}  // namespace engine::graphics
