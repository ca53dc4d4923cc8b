// World: stepping, the fixed-step accumulator, layers, events and queries.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/physics2d/WorldImpl.h"

namespace engine::physics2d {

World::Impl::Impl(const WorldDef& def)
    : world(ToB2(def.gravity)),
      velocityIterations(std::max(1, def.velocityIterations)),
      positionIterations(std::max(1, def.positionIterations)),
      fixedDt(def.fixedDt > 0.0f ? def.fixedDt : 1.0f / 60.0f),
      maxStepsPerFrame(std::max(1, def.maxStepsPerFrame)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetAllowSleeping(def.allowSleeping);
    world.SetContinuousPhysics(def.continuous);
    layerMasks.fill(kAllLayers);
    pendingTriggers.reserve(256);
    triggers.reserve(256);
    pendingCollisions.reserve(256);
    collisions.reserve(256);
}

BodyRecord* World::Impl::Find(BodyId id) {
    const std::uint32_t slot = id.index1 - 1;
    if (id.index1 == 0 || slot >= bodies.size()) return nullptr;
    BodyRecord& r = bodies[slot];
    return r.body && r.generation == id.generation ? &r : nullptr;
}
const BodyRecord* World::Impl::Find(BodyId id) const {
    return const_cast<Impl*>(this)->Find(id);
}

ShapeRecord* World::Impl::Find(ShapeId id) {
    const std::uint32_t slot = id.index1 - 1;
    if (id.index1 == 0 || slot >= shapes.size()) return nullptr;
    ShapeRecord& r = shapes[slot];
    return r.alive && r.generation == id.generation ? &r : nullptr;
}
const ShapeRecord* World::Impl::Find(ShapeId id) const {
    return const_cast<Impl*>(this)->Find(id);
}

ShapeId World::Impl::IdOf(std::uint32_t slot) const {
    return {slot + 1, shapes[slot].generation};
}

bool World::Impl::Unlocked() const {
    assert(!world.IsLocked() && "physics2d: bodies and shapes change only outside Step");
    return !world.IsLocked();
}

World::World(const WorldDef& def) : impl_(std::make_unique<Impl>(def)) {}
World::~World() = default;

void World::Step(float dt) {
    Impl& m = *impl_;
    m.world.Step(dt, m.velocityIterations, m.positionIterations);
    m.PutRestingBodiesToSleep(dt);
    m.SettlePairs();
    // Publish what was gathered; the old arrays become the new gathering buffers, so no
    // step allocates once their capacity has grown.
    m.triggers.swap(m.pendingTriggers);
    m.pendingTriggers.clear();
    m.collisions.swap(m.pendingCollisions);
    m.pendingCollisions.clear();
}

int World::TakeDueSteps(float frameDt) {
    Impl& m = *impl_;
    if (frameDt > 0.0f) m.accumulator += frameDt;
    // A frame of exactly k fixed steps must give k steps despite float rounding.
    const double step = m.fixedDt, slack = 1e-4 * step;
    const int due = static_cast<int>(std::floor((m.accumulator + slack) / step));
    // Past the cap the backlog is dropped: the game slows down instead of spiralling.
    m.accumulator = std::max(0.0, m.accumulator - due * step);
    return std::min(due, m.maxStepsPerFrame);
}

float World::AccumulatedTime() const {
    return static_cast<float>(impl_->accumulator);
}
float World::FixedDt() const {
    return impl_->fixedDt;
}
void World::SetFixedDt(float dt) {
    if (dt > 0.0f) impl_->fixedDt = dt;
}
void World::SetMaxStepsPerFrame(int steps) {
    impl_->maxStepsPerFrame = std::max(1, steps);
}
void World::SetIterations(int velocityIterations, int positionIterations) {
    impl_->velocityIterations = std::max(1, velocityIterations);
    impl_->positionIterations = std::max(1, positionIterations);
}
void World::SetGravity(glm::vec2 gravity) {
    impl_->world.SetGravity(ToB2(gravity));
}
glm::vec2 World::GetGravity() const {
    return ToGlm(impl_->world.GetGravity());
}
void World::SetAllowSleeping(bool allow) {
    impl_->world.SetAllowSleeping(allow);
}
void World::SetContinuous(bool continuous) {
    impl_->world.SetContinuousPhysics(continuous);
}

void World::SetLayersCollide(int a, int b, bool collide) {
    Impl& m = *impl_;
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (LayersCollide(a, b) == collide) return;
    const std::uint32_t bitA = 1u << a, bitB = 1u << b;
    m.layerMasks[a] = collide ? (m.layerMasks[a] | bitB) : (m.layerMasks[a] & ~bitB);
    m.layerMasks[b] = collide ? (m.layerMasks[b] | bitA) : (m.layerMasks[b] & ~bitA);
    // Existing contacts are checked again on the next step (ending ones report exits); the
    // bodies around wake so that what rested on a shape no longer there falls.
    for (std::uint32_t slot = 0; slot < m.shapes.size(); ++slot) {
        ShapeRecord& s = m.shapes[slot];
        if (!s.alive || (s.layer != a && s.layer != b)) continue;
        m.Refilter(s);
        b2Body* body = m.bodies[s.body].body;
        m.WakeContacts(body, slot);
        if (collide) m.WakeOverlapping(m.ShapeBounds(s));
    }
}

bool World::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return impl_->layerMasks[a] >> b & 1u;
}

const std::vector<TriggerEvent>& World::TriggerEvents() const {
    return impl_->triggers;
}
const std::vector<CollisionEvent>& World::CollisionEvents() const {
    return impl_->collisions;
}

AABB World::GetAABB(ShapeId shape) const {
    const ShapeRecord* s = impl_->Find(shape);
    if (!s || s->fixtures.empty()) return {};
    const b2AABB box = impl_->ShapeBounds(*s);
    return {ToGlm(box.lowerBound), ToGlm(box.upperBound)};
}

bool World::TestPoint(ShapeId shape, glm::vec2 point) const {
    const ShapeRecord* s = impl_->Find(shape);
    if (!s) return false;
    return std::any_of(s->fixtures.begin(), s->fixtures.end(),
                       [&](const b2Fixture* f) { return f->TestPoint(ToB2(point)); });
}

namespace {

// Collects the shapes behind the fixtures a query meets, each shape once.
class ShapeQuery : public b2QueryCallback {
  public:
    ShapeQuery(const World::Impl& m, std::uint32_t layerMask, std::uint32_t stamp)
        : m_(m), layerMask_(layerMask), stamp_(stamp) {}
    bool ReportFixture(b2Fixture* f) override {
        const std::uint32_t slot = World::Impl::SlotOf(f);
        const ShapeRecord& s = m_.shapes[slot];
        if (!s.enabled || !(layerMask_ >> s.layer & 1u) || s.queryStamp == stamp_) return true;
        if (!Accept(f)) return true;
        s.queryStamp = stamp_;
        return Found(m_.IdOf(slot));
    }

  protected:
    virtual bool Accept(b2Fixture* f) = 0;
    virtual bool Found(ShapeId id) = 0;  // false stops the query

  private:
    const World::Impl& m_;
    std::uint32_t layerMask_, stamp_;
};

}  // namespace

ShapeId World::OverlapPoint(glm::vec2 point, std::uint32_t layerMask) const {
    struct PointQuery final : ShapeQuery {
        using ShapeQuery::ShapeQuery;
        b2Vec2 p;
        ShapeId hit;
        bool Accept(b2Fixture* f) override { return f->TestPoint(p); }
        bool Found(ShapeId id) override {
            hit = id;
            return false;
        }
    } query(*impl_, layerMask, ++impl_->queryStamp);
    query.p = ToB2(point);
    b2AABB box;
    box.lowerBound = query.p;
    box.upperBound = query.p;
    impl_->world.QueryAABB(&query, box);
    return query.hit;
}

int World::OverlapAABB(const AABB& area, std::vector<ShapeId>& out, std::uint32_t layerMask) const {
    struct BoxQuery final : ShapeQuery {
        using ShapeQuery::ShapeQuery;
        b2AABB box;
        std::vector<ShapeId>* out = nullptr;
        bool Accept(b2Fixture* f) override {
            // The tree holds enlarged bounds; test the shape's own.
            const b2Body* b = f->GetBody();
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                b2AABB own;
                f->GetShape()->ComputeAABB(&own, b->GetTransform(), i);
                if (b2TestOverlap(own, box)) return true;
            }
            return false;
        }
        bool Found(ShapeId id) override {
            out->push_back(id);
            return true;
        }
    } query(*impl_, layerMask, ++impl_->queryStamp);
    out.clear();
    query.box.lowerBound = ToB2(area.lower);
    query.box.upperBound = ToB2(area.upper);
    query.out = &out;
    impl_->world.QueryAABB(&query, query.box);
    return static_cast<int>(out.size());
}

WorldStats World::Stats() const {
    const Impl& m = *impl_;
    WorldStats s;
    s.bodies = m.world.GetBodyCount();
    s.shapes = m.liveShapes;
    s.contacts = m.world.GetContactCount();
    for (const b2Body* b = m.world.GetBodyList(); b; b = b->GetNext()) {
        if (b->IsAwake() && b->IsEnabled() && b->GetType() != b2_staticBody) ++s.awakeBodies;
    }
    return s;
}

}  // namespace engine::physics2d
