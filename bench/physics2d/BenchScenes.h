#pragma once
// Scenes for the physics2d benchmarks, built the same way through the adapter and through
// bare Box2D v3: a walled container (a polyline) holding a pile of droplets under a trigger,
// and for streams a spout high above it fed by recycling droplets out of the pile.
//
// All lengths are multiples of the droplet radius, so every radius sees the same scene:
// what changes with the radius is only how the scene sits against Box2D's fixed tolerances
// in metres (5 cm bounding-box margin, 5 mm slop, 2 cm speculative distance) and the speeds
// of falling.
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "bench/physics2d/Workers.h"
#include "platform/physics2d/Physics2D.h"

namespace bench2d {

using glm::vec2;
namespace p2 = engine::physics2d;

inline constexpr float kDt = 1.0f / 60.0f;

struct Settings {
    int count = 1000;
    float radius = 0.25f;  // m
    bool continuous = true;
    int subSteps = 4;
    bool dropletEvents = false;  // collision events for droplet pairs too
    int workers = 1;
    TaskSystem tasks = TaskSystem::Box2D;  // bare scenes only; the adapter uses Box2D's own
    bool sleep = true;
    float pushSpeed = p2::WorldDef{}.pushSpeed;  // m/s
};

struct SensorBox {
    vec2 centre, half;
};

struct Layout {
    float radius = 0.25f;
    float width = 0.0f;    // inside of the container, m
    float pileTop = 0.0f;  // m
    float spawnY = 0.0f;   // the spout, 60 radii above the pile (a level's height)
    std::vector<std::vector<vec2>> polylines;
    std::vector<SensorBox> sensors;
    std::vector<vec2> drops;
};

/// The container with `count` droplets packed on a grid; stream adds the spout's gate and
/// an obstacle in the fall.
Layout ContainerLayout(int count, float radius, bool stream);

/// How often the path from -> to crosses the polyline (a droplet tunnelling through it).
int Crossings(const std::vector<vec2>& line, vec2 from, vec2 to);

/// The scene through physics2d::World.
class AdapterScene {
  public:
    AdapterScene(const Layout& layout, const Settings& s);
    void Step();
    vec2 Position(int i) const { return world_.GetPosition(drops_[i]); }
    void Respawn(int i, vec2 at, vec2 velocity);
    int Wake() const { return world_.Stats().awakeBodies; }
    int Contacts() const { return world_.Stats().contacts; }
    long events = 0;  // trigger and collision events delivered

    p2::World& World() { return world_; }

  private:
    p2::World world_;
    std::vector<p2::BodyId> drops_;
};

/// The same scene straight on a b2World, with sensor events on as the adapter has them.
class BareScene {
  public:
    BareScene(const Layout& layout, const Settings& s);
    ~BareScene();
    BareScene(const BareScene&) = delete;
    BareScene& operator=(const BareScene&) = delete;
    void Step();
    vec2 Position(int i) const;
    void Respawn(int i, vec2 at, vec2 velocity);
    int Wake() const { return b2World_GetAwakeBodyCount(world_); }
    int Contacts() const { return b2World_GetCounters(world_).contactCount; }
    b2WorldId World() const { return world_; }
    const std::vector<b2BodyId>& Drops() const { return drops_; }

  private:
    Settings settings_;
    std::unique_ptr<Workers> workers_;
    b2WorldId world_;
    std::vector<b2BodyId> drops_;
};

/// Deepest overlap between two droplets or a droplet and the floor, in radii.
float MaxOverlap(const std::vector<vec2>& centres, float radius);

}  // namespace bench2d
