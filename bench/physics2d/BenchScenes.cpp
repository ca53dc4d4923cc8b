/*
 * Builds one container layout as plain data, plays it into two physics worlds, through the adapter
 * and straight on Box2D, and offers geometric checks on the outcome. Both scene constructors walk
 * the layout's polylines, sensors and drops in the same order, so index i means the same droplet
 * in the layout and in either scene. Respawn moves an existing droplet instead of creating one, so
 * the body count stays fixed while a stream runs. Crossings and MaxOverlap work on positions alone
 * and touch no world.
 */
#include "bench/physics2d/BenchScenes.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <unordered_map>

namespace bench2d {

// Width follows from the count, and the row count rounds up so that a part-filled row still raises
// pileTop. For 1000 droplets of 0.25 m the width is 0.5 * 32 * 1.2 = 19.2 m, giving 36 columns at
// a pitch of 0.525 m, 28 rows and a pile top of 14.7 m.
Layout ContainerLayout(int count, float r, bool stream) {
    Layout L;
    L.radius = r;
    const float pitch = 2.1f * r;
    L.width = 2.0f * r * std::ceil(std::sqrt(static_cast<float>(count))) * 1.2f;
    const int columns = std::max(1, static_cast<int>(L.width / pitch));
    const int rows = (count + columns - 1) / columns;
    L.pileTop = rows * pitch;
    L.spawnY = L.pileTop + 60.0f * r;
    const float half = 0.5f * L.width, wallTop = L.spawnY + 10.0f * r;
    L.polylines.push_back({{-half, wallTop}, {-half, 0.0f}, {half, 0.0f}, {half, wallTop}});
    // The level-end counter's trigger over the container.
    L.sensors.push_back(
        {{0.0f, 0.5f * (L.pileTop + 10.0f * r)}, {half, 0.5f * (L.pileTop + 10.0f * r)}});
    if (stream) {
        // A roof half way down that every droplet from the spout strikes, then rolls off.
        const float y = L.pileTop + 30.0f * r, reach = 0.25f * L.width + 4.0f * r;
        // The spout spreads over a quarter of the width to each side, so the extra 4 radii of
        // reach keep its outermost droplets on the roof.
        L.polylines.push_back({{-reach, y - 0.3f * reach}, {0.0f, y}, {reach, y - 0.3f * reach}});
        L.sensors.push_back(
            {{0.0f, L.pileTop + 45.0f * r}, {0.25f * L.width, 3.0f * r}});  // a gate
    }
    std::mt19937 rng(7);
    // Neighbours start 0.1 r apart, and two opposite jitters close at most 0.08 r of that, so no
    // droplets overlap at the start. The fixed seed repeats the same grid on every run.
    std::uniform_real_distribution<float> jitter(-0.04f * r, 0.04f * r);
    for (int i = 0; i < count; ++i) {
        const int c = i % columns, row = i / columns;
        L.drops.push_back({-half + pitch * (c + 0.5f) + jitter(rng), pitch * (row + 0.5f)});
    }
    return L;
}

int Crossings(const std::vector<vec2>& line, vec2 from, vec2 to) {
    auto cross = [](vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; };
    int n = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const vec2 a = line[i], b = line[i + 1];
        const float d1 = cross(b - a, from - a), d2 = cross(b - a, to - a);
        const float d3 = cross(to - from, a - from), d4 = cross(to - from, b - from);
        // Zero counts as the negative side, so a path that stops exactly on the line and goes on
        // in the next step is counted once: over the floor, y 0.1 to 0 counts, then 0 to -0.1 does
        // not. A droplet that has not moved crosses nothing.
        n += (d1 > 0) != (d2 > 0) && (d3 > 0) != (d4 > 0);
    }
    return n;
}

AdapterScene::AdapterScene(const Layout& L, const Settings& s)
    : world_({.subSteps = s.subSteps,
              .pushSpeed = s.pushSpeed,
              .allowSleeping = s.sleep,
              .continuous = s.continuous,
              .workers = s.workers}) {
    const p2::BodyId level = world_.CreateBody({});
    for (const auto& line : L.polylines) world_.CreateEdgeChain(level, {}, line);
    for (const SensorBox& b : L.sensors) {
        world_.CreateBox(level, {.isSensor = true}, {.halfExtents = b.half, .center = b.centre});
    }
    for (vec2 at : L.drops) {
        const p2::BodyId d = world_.CreateBody({.type = p2::BodyType::Dynamic, .position = at});
        world_.CreateCircle(d, {.enableContactEvents = s.dropletEvents}, {.radius = L.radius});
        drops_.push_back(d);
    }
}

void AdapterScene::Step() {
    world_.Step(kDt);
    // Adds up from the first step, settling included, so an average must divide by all steps and
    // not just the timed ones.
    events += static_cast<long>(world_.TriggerEvents().size() + world_.CollisionEvents().size());
}

void AdapterScene::Respawn(int i, vec2 at, vec2 velocity) {
    world_.SetTransform(drops_[i], at, 0.0f);
    world_.SetLinearVelocity(drops_[i], velocity);
}

BareScene::BareScene(const Layout& L, const Settings& s)
    : settings_(s), workers_(Workers::Make(s.tasks, s.workers)) {
    b2WorldDef wd = b2DefaultWorldDef();
    wd.gravity = {0.0f, -9.81f};
    wd.enableContinuous = s.continuous;
    wd.contactSpeed = s.pushSpeed;
    wd.enableSleep = s.sleep;
    // Must come before b2CreateWorld, which reads the definition only once.
    if (workers_) workers_->Attach(wd);
    world_ = b2CreateWorld(&wd);
    b2BodyDef levelDef = b2DefaultBodyDef();
    const b2BodyId level = b2CreateBody(world_, &levelDef);
    b2ShapeDef sd = b2DefaultShapeDef();
    sd.material.friction = p2::ShapeDef{}.friction;  // as the adapter's default
    sd.enableSensorEvents = false;  // no trigger work: the adapter's triggers are overhead
    for (const auto& line : L.polylines) {
        // One separate segment per pair of points: the container's four points make three. Writing
        // i + 1 < size keeps an empty line from wrapping the unsigned count.
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const b2Segment seg{{line[i].x, line[i].y}, {line[i + 1].x, line[i + 1].y}};
            b2CreateSegmentShape(level, &sd, &seg);
        }
    }
    b2ShapeDef sensor = sd;
    sensor.isSensor = true;
    for (const SensorBox& b : L.sensors) {
        const b2Polygon box =
            b2MakeOffsetBox(b.half.x, b.half.y, {b.centre.x, b.centre.y}, b2Rot_identity);
        b2CreatePolygonShape(level, &sensor, &box);
    }
    b2ShapeDef drop = sd;
    drop.enableContactEvents = s.dropletEvents;
    for (vec2 at : L.drops) {
        b2BodyDef bd = b2DefaultBodyDef();
        bd.type = b2_dynamicBody;
        bd.position = {at.x, at.y};
        const b2BodyId d = b2CreateBody(world_, &bd);
        const b2Circle c{{0.0f, 0.0f}, L.radius};
        b2CreateCircleShape(d, &drop, &c);
        drops_.push_back(d);
    }
}

BareScene::~BareScene() {
    // Runs before the members are destroyed, so the workers attached to the world outlive it.
    b2DestroyWorld(world_);
}

void BareScene::Step() {
    if (workers_) workers_->BeginStep();
    b2World_Step(world_, kDt, settings_.subSteps);
    if (workers_) workers_->EndStep();
}

vec2 BareScene::Position(int i) const {
    const b2Vec2 p = b2Body_GetPosition(drops_[i]);
    return {p.x, p.y};
}

void BareScene::Respawn(int i, vec2 at, vec2 velocity) {
    b2Body_SetTransform(drops_[i], {at.x, at.y}, b2Rot_identity);
    b2Body_SetLinearVelocity(drops_[i], {velocity.x, velocity.y});
    // A droplet taken from a resting pile may be asleep, and a sleeping body is not simulated: it
    // would hang at the spout.
    b2Body_SetAwake(drops_[i], true);
}

float MaxOverlap(const std::vector<vec2>& centres, float r) {
    // Centres closer than 2 r lie at most one cell apart on each axis, so the 3 by 3 search below
    // finds every overlapping pair.
    const float cell = 2.0f * r;
    // The unsigned cast stops a negative y from spreading its sign bits over the x half of the
    // key.
    auto key = [&](int x, int y) { return (std::int64_t(x) << 32) ^ std::uint32_t(y); };
    std::unordered_map<std::int64_t, std::vector<int>> grid;
    for (int i = 0; i < static_cast<int>(centres.size()); ++i) {
        grid[key(int(std::floor(centres[i].x / cell)), int(std::floor(centres[i].y / cell)))]
            .push_back(i);
    }
    float deepest = 0.0f;
    for (int i = 0; i < static_cast<int>(centres.size()); ++i) {
        const vec2 c = centres[i];
        deepest = std::max(deepest, r - c.y);  // the floor is y = 0
        const int cx = int(std::floor(c.x / cell)), cy = int(std::floor(c.y / cell));
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                auto it = grid.find(key(cx + dx, cy + dy));
                if (it == grid.end()) continue;
                for (int j : it->second) {
                    // Skips the droplet itself and takes each pair once, from its lower index.
                    if (j <= i) continue;
                    const vec2 d = centres[j] - c;
                    deepest = std::max(deepest, 2.0f * r - std::sqrt(d.x * d.x + d.y * d.y));
                }
            }
        }
    }
    // With r = 0.25, centres 0.45 apart overlap by 0.05, reported as 0.2. Without any overlap the
    // result is 0, and r must not be zero.
    return deepest / r;
}

}  // namespace bench2d
