#pragma once
// Small builders for the physics2d tests: a world without sleeping surprises, ground,
// droplets, and an event log that copies what each step delivered.
#include <vector>

#include "platform/physics2d/Physics2D.h"

namespace engine::physics2d::test {

inline constexpr float kDt = 1.0f / 60.0f;

inline BodyId AddStaticBox(World& w, glm::vec2 centre, glm::vec2 half, ShapeDef def = {},
                           ShapeId* shape = nullptr) {
    const BodyId b = w.CreateBody({.type = BodyType::Static, .position = centre});
    const ShapeId s = w.CreateBox(b, def, {.halfExtents = half});
    if (shape) *shape = s;
    return b;
}

inline BodyId AddDroplet(World& w, glm::vec2 at, float radius = 0.25f, ShapeDef def = {},
                         ShapeId* shape = nullptr) {
    const BodyId b = w.CreateBody({.type = BodyType::Dynamic, .position = at});
    const ShapeId s = w.CreateCircle(b, def, {.radius = radius});
    if (shape) *shape = s;
    return b;
}

/// A static sensor box; returns its shape.
inline ShapeId AddSensor(World& w, glm::vec2 centre, glm::vec2 half, std::uint64_t userData = 0) {
    ShapeId s;
    AddStaticBox(w, centre, half, {.isSensor = true, .userData = userData}, &s);
    return s;
}

inline void StepN(World& w, int n) {
    for (int i = 0; i < n; ++i) w.Step(kDt);
}

/// Counts enters minus exits per sensor, the way the droplet counter does.
struct TriggerTally {
    int enters = 0;
    int exits = 0;
    int Inside() const { return enters - exits; }
    void Add(const World& w, ShapeId sensor) {
        for (const TriggerEvent& e : w.TriggerEvents()) {
            if (e.sensor != sensor) continue;
            (e.phase == TriggerPhase::Enter ? enters : exits)++;
        }
    }
};

}  // namespace engine::physics2d::test
