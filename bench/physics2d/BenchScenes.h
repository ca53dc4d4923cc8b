#pragma once
// Scenes for the physics2d benchmarks, built the same way through the adapter and through
// bare Box2D: a walled container (a polyline) holding a pile of droplets under a trigger,
// and for streams a spout high above it fed by recycling droplets out of the pile.
//
// All lengths are multiples of the droplet radius, so every radius sees the same scene:
// what changes with the radius is only how the scene sits against Box2D's fixed tolerances
// in metres (10 cm bounding-box margin, 5 mm slop, 1 cm skin) and the speeds of falling.
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics2d/Physics2D.h"

namespace bench2d {

using glm::vec2;
namespace p2 = engine::physics2d;

inline constexpr float kDt = 1.0f / 60.0f;

struct Settings {
    int count = 1000;
    float radius = 0.25f;  // m
    bool continuous = false;
    int velocityIterations = 8;
    int positionIterations = 3;
    bool dropletEvents = false;  // collision events for droplet pairs too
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

/// Two-sided Box2D edges for a polyline: the adapter's form, or one b2EdgeShape a segment.
enum class EdgeForm { DoubleChain, EdgeSet };
void AddPolyline(b2Body* body, const std::vector<vec2>& points, EdgeForm form);

/// The scene through physics2d::World.
class AdapterScene {
  public:
    AdapterScene(const Layout& layout, const Settings& s);
    void Step();
    vec2 Position(int i) const { return world_.GetPosition(drops_[i]); }
    void Respawn(int i, vec2 at, vec2 velocity);
    int Awake() const { return world_.Stats().awakeBodies; }
    int Contacts() const { return world_.Stats().contacts; }
    long events = 0;  // trigger and collision events delivered

    p2::World& World() { return world_; }

  private:
    p2::World world_;
    std::vector<p2::BodyId> drops_;
};

/// The same scene straight on b2World, without listener or filter.
class BareScene {
  public:
    BareScene(const Layout& layout, const Settings& s, EdgeForm form = EdgeForm::DoubleChain);
    void Step();
    vec2 Position(int i) const { return {drops_[i]->GetPosition().x, drops_[i]->GetPosition().y}; }
    void Respawn(int i, vec2 at, vec2 velocity);
    int Awake() const;
    int Contacts() const { return world_.GetContactCount(); }
    double toiMs = 0.0;  // summed b2Profile::solveTOI
    b2World& World() { return world_; }

  private:
    b2World world_;
    Settings settings_;
    std::vector<b2Body*> drops_;
};

/// Deepest overlap between two droplets or a droplet and the floor, in radii.
float MaxOverlap(const std::vector<vec2>& centres, float radius);

}  // namespace bench2d
