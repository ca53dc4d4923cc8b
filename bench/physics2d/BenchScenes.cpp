#include "bench/physics2d/BenchScenes.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <unordered_map>

namespace bench2d {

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
        L.polylines.push_back({{-reach, y - 0.3f * reach}, {0.0f, y}, {reach, y - 0.3f * reach}});
        L.sensors.push_back(
            {{0.0f, L.pileTop + 45.0f * r}, {0.25f * L.width, 3.0f * r}});  // a gate
    }
    std::mt19937 rng(7);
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
        n += (d1 > 0) != (d2 > 0) && (d3 > 0) != (d4 > 0);
    }
    return n;
}

void AddPolyline(b2Body* body, const std::vector<vec2>& p, EdgeForm form) {
    auto attach = [body](const b2Shape& shape) {
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = p2::ShapeDef{}.friction;  // as the adapter's default
        body->CreateFixture(&fd);
    };
    std::vector<b2Vec2> v;
    for (vec2 q : p) v.push_back({q.x, q.y});
    const int n = static_cast<int>(v.size());
    if (form == EdgeForm::EdgeSet) {
        for (int i = 0; i + 1 < n; ++i) {
            b2EdgeShape e;
            e.SetTwoSided(v[i], v[i + 1]);
            attach(e);
        }
        return;
    }
    for (int pass = 0; pass < 2; ++pass) {
        b2ChainShape chain;
        chain.CreateChain(v.data(), n, v[0] + (v[0] - v[1]), v[n - 1] + (v[n - 1] - v[n - 2]));
        attach(chain);
        std::reverse(v.begin(), v.end());
    }
    for (const b2Vec2& end : {v.front(), v.back()}) {
        b2CircleShape cap;
        cap.m_p = end;
        cap.m_radius = b2_polygonRadius;
        attach(cap);
    }
}

AdapterScene::AdapterScene(const Layout& L, const Settings& s)
    : world_({.velocityIterations = s.velocityIterations,
              .positionIterations = s.positionIterations,
              .continuous = s.continuous}) {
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
    events += static_cast<long>(world_.TriggerEvents().size() + world_.CollisionEvents().size());
}

void AdapterScene::Respawn(int i, vec2 at, vec2 velocity) {
    world_.SetTransform(drops_[i], at, 0.0f);
    world_.SetLinearVelocity(drops_[i], velocity);
}

BareScene::BareScene(const Layout& L, const Settings& s, EdgeForm form)
    : world_(b2Vec2(0.0f, -9.81f)), settings_(s) {
    world_.SetContinuousPhysics(s.continuous);
    b2BodyDef levelDef;
    b2Body* level = world_.CreateBody(&levelDef);
    for (const auto& line : L.polylines) AddPolyline(level, line, form);
    for (const SensorBox& b : L.sensors) {
        b2PolygonShape box;
        box.SetAsBox(b.half.x, b.half.y, {b.centre.x, b.centre.y}, 0.0f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.isSensor = true;
        level->CreateFixture(&fd);
    }
    for (vec2 at : L.drops) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position = {at.x, at.y};
        b2Body* d = world_.CreateBody(&bd);
        b2CircleShape c;
        c.m_radius = L.radius;
        b2FixtureDef fd;
        fd.shape = &c;
        fd.density = 1.0f;
        fd.friction = 0.6f;
        d->CreateFixture(&fd);
        drops_.push_back(d);
    }
}

void BareScene::Step() {
    world_.Step(kDt, settings_.velocityIterations, settings_.positionIterations);
    toiMs += world_.GetProfile().solveTOI;
}

void BareScene::Respawn(int i, vec2 at, vec2 velocity) {
    drops_[i]->SetTransform({at.x, at.y}, 0.0f);
    drops_[i]->SetLinearVelocity({velocity.x, velocity.y});
    drops_[i]->SetAwake(true);
}

int BareScene::Awake() const {
    int n = 0;
    for (const b2Body* b : drops_) n += b->IsAwake();
    return n;
}

float MaxOverlap(const std::vector<vec2>& centres, float r) {
    const float cell = 2.0f * r;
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
                    if (j <= i) continue;
                    const vec2 d = centres[j] - c;
                    deepest = std::max(deepest, 2.0f * r - std::sqrt(d.x * d.x + d.y * d.y));
                }
            }
        }
    }
    return deepest / r;
}

}  // namespace bench2d
