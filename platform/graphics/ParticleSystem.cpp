// CPU particles: emission, simulation, stop actions.
#include "platform/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Engine.h"
#include "platform/graphics/GraphicsSystem.h"

namespace engine::graphics {

namespace {
// Runs a pool of particles on the CPU. Play, Stop and Emit set flags or add particles; Simulate
// then ages, moves and removes them and emits for the stretch of the cycle that its dt covers. The
// live particles fill the first count_ slots of particles_, and the loops here rely on that.
// Bursts, the steady rate and direct Emit calls all end in EmitOne, so the pool limit and the
// change of space are handled in one place. Gravity is a single value shared by all systems.
Vec3 g_gravity{0, -9.81f, 0};
// Cycles shorter than this are treated as this long, so a zero duration cannot spin.
constexpr float kMinCycle = 1e-3f;
}  // namespace

void SetParticleGravity(const Vec3& g) {
    g_gravity = g;
}
Vec3 ParticleGravity() {
    return g_gravity;
}

Color32 ToColor32(const Color& c) {
    auto ch = [](float v) {
        // Clamping first keeps the narrowing cast in range: 1.2 becomes 255, and 0.5 gives 127.5,
        // which lround takes to 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {ch(c.x), ch(c.y), ch(c.z), ch(c.w)};
}

Color ToColor(Color32 c) {
    return Color(c.r, c.g, c.b, c.a) / 255.0f;
}

// ---------------------------------------------------------------- lifecycle

void ParticleSystem::Wake() {
    EnsurePool();
}

void ParticleSystem::Enabled() {
    Renderer::Enabled();
    GraphicsSystem::Of(engine()).Add(this);
    if (playOnWake) Play();
}

void ParticleSystem::Disabled() {
    // A switched-off effect starts clean when it is switched on again (pooled effects).
    Clear();
    // Dropping stopPending_ too keeps a stop action left over from the old play from running after
    // the next switch-on.
    playing_ = emitting_ = stopPending_ = false;
    if (auto* s = engine().GetSystem<GraphicsSystem>()) s->Remove(this);
    Renderer::Disabled();
}

// Called from each entry point, Simulate included, so a changed maxParticles takes effect there.
// Shrinking drops the particles past the new end, and a negative maximum gives an empty pool.
void ParticleSystem::EnsurePool() {
    const auto cap = static_cast<std::size_t>(std::max(maxParticles, 0));
    if (particles_.size() != cap) {
        particles_.resize(cap);
        count_ = std::min(count_, cap);
    }
    // randomSeed is read only while rng_ is 0. A non-zero xorshift state never returns to 0, so
    // changing the seed later has no effect on this system.
    if (rng_ == 0) {
        // xorshift needs a non-zero state.
        const std::uint32_t seed = randomSeed ? randomSeed : 0x9E3779B9u * (Id() + 1u);
        rng_ = seed ? seed : 1u;
    }
}

// ---------------------------------------------------------------- control

void ParticleSystem::Play() {
    EnsurePool();
    // A call while still emitting changes nothing. A one-shot system that has finished emitting
    // but still has live particles does start again, and those particles stay.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    stopPending_ = false;
    playTime_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    // Only a running play earns a stop action; stopping an idle system does not. The action itself
    // waits for a Simulate that finds no particles left.
    if (playing_) stopPending_ = true;
    playing_ = emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    count_ = 0;
}

void ParticleSystem::Emit(int count) {
    EnsurePool();
    for (int i = 0; i < count; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    EnsurePool();
    for (int i = 0; i < count; ++i) EmitOne(&params);
}

// ---------------------------------------------------------------- simulation

void ParticleSystem::Simulate(float dt) {
    dt = std::max(dt, 0.0f);
    EnsurePool();
    Vec3 g = g_gravity * gravityModifier;
    // Local particles are turned by the object's rotation when read, so gravity is turned the
    // opposite way here to keep pulling down in the world. For an object rolled 180 degrees about
    // z, local gravity points to +y.
    if (simulationSpace == SimulationSpace::Local) g = glm::inverse(transform().Rotation()) * g;

    // No increment in the header: when a particle dies, the last live one is moved into its slot
    // and must be handled at the same index.
    for (std::size_t i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_[--count_];  // order does not matter; keep the live ones packed
            continue;
        }
        // Velocity changes before position and the new velocity is used: from rest, with -9.81 and
        // dt 0.1, it becomes -0.981 and the particle moves -0.0981.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        const float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        // Worked out from the start size each step, so nothing accumulates. Halfway through life
        // with endSize 0.5 the factor is 0.75.
        p.size = p.startSize * (1 + (endSize - 1) * t);
        p.color = p.startColor;
        p.color.w *= 1 + (endAlpha - 1) * t;
        ++i;
    }

    // Emission follows the movement loop, so new particles end this step at age 0 and first move
    // in the next one.
    if (emitting_) {
        const float cycle = std::max(duration, kMinCycle);
        float from = playTime_;
        float left = dt;
        // Splits a step that crosses a cycle's end. With duration 1, playTime_ 0.9 and dt 0.3, it
        // emits for 0.9 to 1.0, then a looping system goes on with 0 to 0.2; a one-shot system
        // stops at 1.
        while (emitting_ && from + left >= cycle) {
            EmitBursts(from, cycle);
            EmitOverTime(cycle - from);
            left -= cycle - from;
            from = 0;
            if (!looping) emitting_ = false;
        }
        if (emitting_) {
            EmitBursts(from, from + left);
            EmitOverTime(left);
            playTime_ = from + left;
        } else {
            playTime_ = cycle;
        }
    }

    // Particles added by Emit also hold the stop action back. Clearing the flags first makes it
    // run once per play, and it comes last because it may switch off or destroy the owning object.
    if (!emitting_ && count_ == 0 && (playing_ || stopPending_)) {
        playing_ = stopPending_ = false;
        switch (stopAction) {
            case StopAction::Disable:
                gameObject().SetActive(false);
                break;
            case StopAction::Destroy:
                engine().Destroy(&gameObject());
                break;
            case StopAction::None:
                break;
        }
    }
}

// The window includes from but not to, so a burst on the border of two steps fires once, in the
// later one. A dt of 0 fires none.
void ParticleSystem::EmitBursts(float from, float to) {
    for (const Burst& b : bursts)
        if (b.time >= from && b.time < to)
            for (int i = 0; i < b.count; ++i) EmitOne(nullptr);
}

void ParticleSystem::EmitOverTime(float seconds) {
    if (rateOverTime <= 0 || seconds <= 0) return;
    // Carries the fraction over between steps. At 10 a second and steps of 0.016, each adds 0.16;
    // the seventh reaches 1.12, emits one particle and keeps 0.12.
    rateCarry_ += rateOverTime * seconds;
    const float whole = std::floor(rateCarry_);
    rateCarry_ -= whole;
    for (int i = 0; i < static_cast<int>(whole); ++i) EmitOne(nullptr);
}

void ParticleSystem::EmitOne(const EmitParams* params) {
    if (count_ >= particles_.size()) return;  // pool full: dropped
    Vec3 pos, dir;
    // Sampled even when a position is given, since the direction still sets the velocity unless
    // that is overridden too.
    SampleShape(pos, dir);
    if (params && params->position)
        pos = *params->position + (params->applyShapeToPosition ? pos : Vec3(0, 0, 0));
    Vec3 vel = params && params->velocity ? *params->velocity : dir * Sample(startSpeed);
    if (simulationSpace == SimulationSpace::World) {
        pos = transform().TransformPoint(pos);
        // Only the rotation is applied, so the object's scale does not change the speed of
        // world-space particles.
        vel = transform().Rotation() * vel;
    }
    Particle& p = particles_[count_++];
    p.position = pos;
    p.velocity = vel;
    p.age = 0;
    p.lifetime = params && params->startLifetime ? *params->startLifetime : Sample(startLifetime);
    p.startSize = params && params->startSize ? *params->startSize : Sample(startSize);
    p.startColor = params && params->startColor ? ToColor(*params->startColor) : startColor;
    p.size = p.startSize;
    p.color = p.startColor;
    p.rotation = glm::radians(Sample(startRotation));
}

void ParticleSystem::SampleShape(Vec3& position, Vec3& direction) {
    const float turn = glm::two_pi<float>() * Random01();
    const Vec2 around{std::cos(turn), std::sin(turn)};
    switch (shape) {
        case EmitShape::Point:
            position = Vec3(0, 0, 0);
            direction = Vec3(around, 0);
            break;
        case EmitShape::Circle:
            // The square root spreads points evenly over the disc: a draw of 0.25 lands at half
            // the radius, which encloses a quarter of the area. Without it they would crowd the
            // centre.
            position = Vec3(around * (radius * std::sqrt(Random01())), 0);
            direction = Vec3(around, 0);
            break;
        case EmitShape::Cone:
        default: {
            const Vec2 q = around * std::sqrt(Random01());  // uniform in the unit disc
            // Kept below 90 degrees, where the tangent grows without bound.
            const float spread = std::tan(glm::radians(std::clamp(angle, 0.0f, 89.0f)));
            position = radius * Vec3(q.x, 0, q.y);
            // The tilt grows with the distance from the axis: none at the centre, the full angle
            // at the rim. With angle 45, a point halfway out leans about 26.6 degrees.
            direction = glm::normalize(Vec3(q.x * spread, 1, q.y * spread));
            break;
        }
    }
}

float ParticleSystem::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

float ParticleSystem::Sample(const MinMax& v) {
    // Equal ends consume no random number, so turning a constant into a range shifts the later
    // draws of a seeded system.
    return v.min == v.max ? v.min : v.min + (v.max - v.min) * Random01();
}

// ---------------------------------------------------------------- reading

Vec3 ParticleSystem::ToWorld(const Vec3& p) const {
    return simulationSpace == SimulationSpace::World ? p : transform().TransformPoint(p);
}

void ParticleSystem::CollectVisuals(std::vector<ParticleVisual>& out) const {
    const Color tint = DrawColor();
    for (std::size_t i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        out.push_back({ToWorld(p.position), p.size, p.color * tint, p.rotation});
    }
}

Bounds ParticleSystem::bounds() const {
    if (count_ == 0) return {transform().Position(), Vec3(0, 0, 0)};
    // Starts at the first particle rather than at the world origin, which would otherwise be
    // inside the box. The loop visits that particle again to add its size.
    Bounds b{ToWorld(particles_[0].position), Vec3(0, 0, 0)};
    for (std::size_t i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        b.Encapsulate(Bounds{ToWorld(p.position), Vec3(0.5f * p.size)});
    }
    return b;
}

}  // namespace engine::graphics
