// World: stepping, the fixed-step accumulator, settings, layers and queries.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#ifdef DROPLETS_BOX2D_AVX2
#include <cpuid.h>
#endif

#include "platform/physics2d/Box2DMemory.h"
#include "platform/physics2d/WorldImpl.h"

namespace engine::physics2d {

// Owns the running of a Box2D world and answers questions about it through ids made of a slot and
// a generation. TakeDueSteps banks frame time and only counts the fixed steps due; Step does the
// simulating, then has GatherEvents fill the lists that the event getters expose. Shape queries
// pass through Box2D's tree into ShapeQuery::Report, which turns each Box2D piece back into its
// ShapeId and uses a stamp shared through Impl to report a shape once. Layer masks, kept here,
// decide which shapes may touch.
b2Rot RotOf(float angle) {
    return {std::cos(angle), std::sin(angle)};
}

// The result lies between -pi and pi whatever angle was set: RotOf(4.0) reads back as about -2.28,
// the same rotation one turn lower.
float AngleOf(b2Rot q) {
    return std::atan2(q.s, q.c);
}

int DefaultWorkers() {
#ifdef __EMSCRIPTEN__
    return DROPLETS_WEB_WORKERS;  // the threads build's pool and the page's thread, or 1
#else
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 4u));
#endif
}

namespace {
#ifdef DROPLETS_BOX2D_AVX2
// Box2D is compiled for AVX2 here: a CPU without it would die on the first step with an
// illegal instruction. Before every other initialiser (Box2D's allocator set-up included).
// Asked of the CPU itself (cpuid, and xgetbv for the system saving the wide registers): at
// this point libgcc's own CPU model may not be filled in yet.
bool CpuRunsAvx2() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX)) return false;
    unsigned lo = 0, hi = 0;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    if ((lo & 0x6u) != 0x6u) return false;  // the system keeps the SSE and AVX state
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & bit_AVX2) != 0;
}

__attribute__((constructor(101))) void RefuseCpuWithoutAvx2() {
    if (CpuRunsAvx2()) return;
    std::fputs("droplets: this build needs a CPU with AVX2 (x86-64 from about 2013 on)\n", stderr);
    std::_Exit(1);
}
#endif

// Before any world of the process, the benchmarks' bare ones included (see Box2DMemory.h).
const bool g_engineMemory = (UseEngineMemoryForBox2D(), true);
}  // namespace

World::Impl::Impl(const WorldDef& def)
    : subSteps(std::max(1, def.subSteps)),
      fixedDt(def.fixedDt > 0.0f ? def.fixedDt : 1.0f / 60.0f),
      maxStepsPerFrame(std::max(1, def.maxStepsPerFrame)) {
    UseEngineMemoryForBox2D();
    b2WorldDef wd = b2DefaultWorldDef();
    wd.gravity = ToB2(def.gravity);
    wd.enableSleep = def.allowSleeping;
    wd.enableContinuous = def.continuous;
    wd.contactSpeed = def.pushSpeed;
    // More than one: Box2D starts workers - 1 threads of its own and schedules on them. In
    // the browser no more than the page's pool holds: a thread past it would start mid-game.
#ifdef __EMSCRIPTEN__
    workers = std::clamp(def.workers, 1, DROPLETS_WEB_WORKERS);
#else
    workers = std::clamp(def.workers, 1, kMaxWorkers);
#endif
    wd.workerCount = workers;
    world = b2CreateWorld(&wd);
    // Box2D reuses a contact's manifold while the pair moved less than this; at its default
    // (ten times the slop, a quarter of a droplet's radius) a settled droplet stays in its
    // dip between two below, and a pile poured from one side keeps its slope where the
    // leveller would flatten it (tests/play SettledSurfaceTest).
    b2World_SetContactRecycleDistance(world, kContactRecycleDistance);
    layerMasks.fill(kAllLayers);
    triggers.reserve(256);
    collisions.reserve(256);
    exits.reserve(256);
    // The contacts of one body switched off (a droplet taken into still water from the middle
    // of a pile): Box2D counts every pair with overlapping bounds, touching or not.
    scratchContacts.reserve(64);
}

World::Impl::~Impl() {
    b2DestroyWorld(world);
}

BodyRecord* World::Impl::Find(BodyId id) {
    const std::uint32_t slot = id.index1 - 1;
    if (id.index1 == 0 || id.world0 != world0 || slot >= bodies.size()) return nullptr;
    BodyRecord& r = bodies[slot];
    return B2_IS_NON_NULL(r.body) && r.generation == id.generation ? &r : nullptr;
}
const BodyRecord* World::Impl::Find(BodyId id) const {
    return const_cast<Impl*>(this)->Find(id);
}

ShapeRecord* World::Impl::Find(ShapeId id) {
    const std::uint32_t slot = id.index1 - 1;
    if (id.index1 == 0 || id.world0 != world0 || slot >= shapes.size()) return nullptr;
    ShapeRecord& r = shapes[slot];
    return r.alive && r.generation == id.generation ? &r : nullptr;
}
const ShapeRecord* World::Impl::Find(ShapeId id) const {
    return const_cast<Impl*>(this)->Find(id);
}

ShapeId World::Impl::IdOf(std::uint32_t slot) const {
    return IdOf(slot, shapes[slot].generation);
}

void World::Step(float dt) {
    Impl& m = *impl_;
    // Box2D treats a zero step as a pause that drops the ends gathered since the last one.
    if (!(dt > 0.0f)) return;
    m.PartCoincidentBodies();
    b2World_Step(m.world, dt, m.subSteps);
    m.GatherEvents();
}

// With a step of 0.02 and a frame of 0.05, two steps are due and about 0.01 stays banked for the
// next frame.
int World::TakeDueSteps(float frameDt) {
    Impl& m = *impl_;
    if (frameDt > 0.0f) m.accumulator += frameDt;
    // A frame of exactly k fixed steps must give k steps despite float rounding.
    const double step = m.fixedDt, slack = 1e-4 * step;
    // With 0.0199999 banked and a step of 0.02, the slack lifts the sum just over one step, so one
    // is due. The subtraction then falls slightly below zero, which the max turns back into 0.
    const int due = static_cast<int>(std::floor((m.accumulator + slack) / step));
    // Past the cap the backlog is dropped: the game slows down instead of spiralling.
    m.accumulator = std::max(0.0, m.accumulator - due * step);
    // The full due count has already been taken from the accumulator: with 10 steps due and a cap
    // of 3, the caller gets 3 and the other 7 are gone.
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
void World::SetSubSteps(int subSteps) {
    impl_->subSteps = std::max(1, subSteps);
}
int World::SubSteps() const {
    return impl_->subSteps;
}
int World::Workers() const {
    return impl_->workers;
}
void World::SetGravity(glm::vec2 gravity) {
    b2World_SetGravity(impl_->world, ToB2(gravity));
}
glm::vec2 World::GetGravity() const {
    return ToGlm(b2World_GetGravity(impl_->world));
}
void World::SetAllowSleeping(bool allow) {
    b2World_EnableSleeping(impl_->world, allow);
}
void World::SetContinuous(bool continuous) {
    b2World_EnableContinuous(impl_->world, continuous);
}

void World::SetLayersCollide(int a, int b, bool collide) {
    Impl& m = *impl_;
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (LayersCollide(a, b) == collide) return;
    // Both masks change together so that the relation stays symmetric: parting layers 2 and 5
    // clears bit 5 in mask 2 and bit 2 in mask 5.
    const std::uint32_t bitA = 1u << a, bitB = 1u << b;
    m.layerMasks[a] = collide ? (m.layerMasks[a] | bitB) : (m.layerMasks[a] & ~bitB);
    m.layerMasks[b] = collide ? (m.layerMasks[b] | bitA) : (m.layerMasks[b] & ~bitA);
    // Contacts of the shapes on both layers start over on the next step (pairs that still
    // touch report no new begin); what rested on a shape no longer there falls.
    for (ShapeRecord& s : m.shapes) {
        if (!s.alive || (s.layer != a && s.layer != b)) continue;
        // Needs the masks already updated, since this carries the new filter to the shape's
        // pieces. When layers start to collide, overlapping sleepers must also be woken, as Box2D
        // does not simulate sleeping bodies.
        m.Refilter(s);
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
// The span is a pointer and length taken at the call, so fetch it again after a Step.
std::span<const BodyMove> World::MovedBodies() const {
    return impl_->moves;
}

AABB World::GetAABB(ShapeId shape) const {
    const ShapeRecord* s = impl_->Find(shape);
    if (!s) return {};
    const b2AABB box = impl_->ShapeBounds(*s);
    return {ToGlm(box.lowerBound), ToGlm(box.upperBound)};
}

bool World::TestPoint(ShapeId shape, glm::vec2 point) const {
    const ShapeRecord* s = impl_->Find(shape);
    if (!s) return false;
    // One piece containing the point is enough. Null placeholders of edge chains are skipped
    // because Box2D must not be asked about them.
    return std::any_of(s->pieces.begin(), s->pieces.end(), [&](b2ShapeId p) {
        return B2_IS_NON_NULL(p) && b2Shape_TestPoint(p, ToB2(point));
    });
}

namespace {

b2AABB PieceBounds(b2ShapeId piece, b2WorldTransform xf) {
    switch (b2Shape_GetType(piece)) {
        case b2_circleShape: {
            const b2Circle c = b2Shape_GetCircle(piece);
            return b2ComputeCircleAABB(&c, xf);
        }
        case b2_polygonShape: {
            const b2Polygon p = b2Shape_GetPolygon(piece);
            return b2ComputePolygonAABB(&p, xf);
        }
        case b2_segmentShape: {
            const b2Segment s = b2Shape_GetSegment(piece);
            return b2ComputeSegmentAABB(&s, xf);
        }
        default:
            return b2Shape_GetAABB(piece);
    }
}

// Touching counts as overlap: spans 0 to 1 and 1 to 2 meet.
bool Overlaps(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
           a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}

// Collects the shapes behind the pieces a query meets, each shape once.
struct ShapeQuery {
    const World::Impl& m;
    std::uint32_t stamp;
    b2AABB box;
    b2Vec2 point;
    bool pointQuery;
    ShapeId hit;
    std::vector<ShapeId>* out;

    static bool Report(b2ShapeId piece, void* context) {
        auto& q = *static_cast<ShapeQuery*>(context);
        const std::uint32_t index = static_cast<std::uint32_t>(piece.index1 - 1);
        if (index >= q.m.owners.size()) return true;
        const PieceOwner& o = q.m.owners[index];
        if (o.pieceGeneration != piece.generation || o.slot >= q.m.shapes.size()) return true;
        const ShapeRecord& s = q.m.shapes[o.slot];
        if (!s.alive || s.queryStamp == q.stamp) return true;
        if (q.pointQuery) {
            if (!b2Shape_TestPoint(piece, q.point)) return true;
            s.queryStamp = q.stamp;
            q.hit = q.m.IdOf(o.slot);
            return false;
        }
        // The tree holds enlarged bounds; test the piece's own.
        const b2WorldTransform xf = b2Body_GetTransform(b2Shape_GetBody(piece));
        if (!Overlaps(PieceBounds(piece, xf), q.box)) return true;
        s.queryStamp = q.stamp;
        q.out->push_back(q.m.IdOf(o.slot));
        return true;
    }
};

}  // namespace

b2AABB World::Impl::ShapeBounds(const ShapeRecord& shape) const {
    return ShapeBoundsAt(shape, b2Body_GetTransform(bodies[shape.body].body));
}

b2AABB World::Impl::ShapeBoundsAt(const ShapeRecord& shape, b2WorldTransform xf) const {
    b2AABB all{xf.p, xf.p};
    bool first = true;
    for (b2ShapeId piece : shape.pieces) {
        if (B2_IS_NULL(piece)) continue;
        const b2AABB one = PieceBounds(piece, xf);
        all = first ? one : b2AABB_Union(all, one);
        first = false;
    }
    return all;
}

ShapeId World::OverlapPoint(glm::vec2 point, std::uint32_t layerMask) const {
    ShapeQuery q{*impl_, ++impl_->queryStamp, {}, ToB2(point), true, {}, nullptr};
    q.box = {q.point, q.point};
    b2World_OverlapAABB(impl_->world, b2Pos_zero, q.box, {kQueryBit, layerMask},
                        &ShapeQuery::Report, &q);
    return q.hit;
}

int World::OverlapAABB(const AABB& area, std::vector<ShapeId>& out, std::uint32_t layerMask) const {
    out.clear();
    ShapeQuery q{*impl_, ++impl_->queryStamp, {ToB2(area.lower), ToB2(area.upper)}, {}, false, {},
                 &out};
    b2World_OverlapAABB(impl_->world, b2Pos_zero, q.box, {kQueryBit, layerMask},
                        &ShapeQuery::Report, &q);
    return static_cast<int>(out.size());
}

WorldStats World::Stats() const {
    const Impl& m = *impl_;
    WorldStats s;
    s.bodies = m.liveBodies;
    s.awakeBodies = b2World_GetAwakeBodyCount(m.world);
    s.steppedBodies = m.steppedBodies;
    s.shapes = m.liveShapes;
    s.contacts = b2World_GetCounters(m.world).contactCount;
    s.triggerPassMs = m.triggerPassMs;
    return s;
}

}  // namespace engine::physics2d
