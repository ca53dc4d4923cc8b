// Triggers: which shapes are inside which sensor shapes, kept by the engine after each step.
//
// Box2D v3's own sensor pass was measured and left out (README, Physics settings): it
// queries every sensor's whole area every step, sleeping visitors included, so a
// container's counter over a settled pile of 10,000 droplets cost 5 ms a step (a quarter of
// the step) for nothing; and 3.1.1 misses an overlap whose visitor's centre lies within
// 0.5 mm outside a sensor (b2ShapeDistance leaves the radii out there), so a droplet
// crossing a gate's edge could leave and enter again.
//
// Here only what can have changed is checked: the bodies Box2D moved in the step (its move
// events), shapes the game changed since the last step, and everything in the area of a
// sensor that moved or changed. Sensors are few (gates, counters), so each checked shape is
// tested against every sensor's bounds; a circle against a polygon, the common pair, is
// settled in the sensor's frame without a distance query unless it straddles an edge.
// Pairs report when one of the two bodies is dynamic and their layers touch, as always.
#include <algorithm>
#include <cfloat>

#include "platform/physics2d/WorldImpl.h"

namespace engine::physics2d {
namespace {

bool Overlaps(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
           a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}

bool SameTransform(const b2WorldTransform& a, const b2WorldTransform& b) {
    return a.p.x == b.p.x && a.p.y == b.p.y && a.q.c == b.q.c && a.q.s == b.q.s;
}

b2ShapeProxy ProxyOf(b2ShapeId piece) {
    switch (b2Shape_GetType(piece)) {
        case b2_circleShape: {
            const b2Circle c = b2Shape_GetCircle(piece);
            return b2MakeProxy(&c.center, 1, c.radius);
        }
        case b2_polygonShape: {
            const b2Polygon p = b2Shape_GetPolygon(piece);
            return b2MakeProxy(p.vertices, p.count, p.radius);
        }
        case b2_segmentShape: {
            const b2Segment g = b2Shape_GetSegment(piece);
            const b2Vec2 points[2] = {g.point1, g.point2};
            return b2MakeProxy(points, 2, 0.0f);
        }
        default: {
            const b2Capsule c = b2Shape_GetCapsule(piece);
            const b2Vec2 points[2] = {c.center1, c.center2};
            return b2MakeProxy(points, 2, c.radius);
        }
    }
}

// Any two pieces: the distance of their cores, less both radii.
bool Touching(const b2ShapeProxy& a, b2WorldTransform xfA, const b2ShapeProxy& b,
              b2WorldTransform xfB) {
    b2DistanceInput in{};
    in.proxyA = a;
    in.proxyB = b;
    in.transform = b2InvMulWorldTransforms(xfA, xfB);  // B in A's frame
    in.useRadii = false;                               // radii taken off here, at every distance
    b2SimplexCache cache{};
    const b2DistanceOutput out = b2ShapeDistance(&in, &cache, nullptr, 0);
    return out.distance - a.radius - b.radius < 10.0f * FLT_EPSILON;
}

// A circle (centre in the polygon's frame) against a convex polygon: the centre's greatest
// distance beyond an edge decides unless the centre lies beyond an edge by less than the
// radius, where a corner may be nearer; that case goes to the distance query.
// `slack` is how far the centre may move before the answer can change: the distance to the
// polygon's core changes no faster than the centre moves.
enum class Verdict { In, Out, Unsure };
Verdict CircleInPolygon(b2Vec2 centre, float radius, const b2Polygon& p, float* slack) {
    float deepest = -FLT_MAX;
    for (int i = 0; i < p.count; ++i)
        deepest = std::max(deepest, b2Dot(p.normals[i], b2Sub(centre, p.vertices[i])));
    const float reach = radius + p.radius;
    if (deepest <= 0.0f) {  // the centre is in the core
        *slack = std::min(*slack, reach - deepest);
        return Verdict::In;
    }
    if (deepest > reach) {  // beyond an edge by more than the reach: farther from the core
        *slack = std::min(*slack, deepest - reach);
        return Verdict::Out;
    }
    *slack = 0.0f;
    return Verdict::Unsure;
}

// The parts of a shape's record that a droplet's check reads before its slack ends it.
void PrefetchForTriggers(const ShapeRecord& s) {
    __builtin_prefetch(&s.alive);
    __builtin_prefetch(&s.circle);
    __builtin_prefetch(&s.triggerStamp);
    __builtin_prefetch(&s.triggerTouched);
}

// How far apart two boxes are along the axis where they are farthest (0 if overlapping):
// one must move at least that far to touch the other.
float Gap(const b2AABB& a, const b2AABB& b) {
    const float gx = std::max(a.lowerBound.x - b.upperBound.x, b.lowerBound.x - a.upperBound.x);
    const float gy = std::max(a.lowerBound.y - b.upperBound.y, b.lowerBound.y - a.upperBound.y);
    return std::max({gx, gy, 0.0f});
}

}  // namespace

void World::Impl::AddToTriggers(std::uint32_t slot) {
    ShapeRecord& s = shapes[slot];
    s.triggerEpoch = 0;
    if (s.sensor) {
        ++sensorEpoch;
        s.sensorIndex = static_cast<std::int32_t>(sensors.size());
        s.sensorActive = false;
        sensors.push_back(slot);
        // Room for what the next pass records of it, made here rather than in a frame.
        s.sensorPolygons.reserve(s.pieces.size());
        s.sensorTypes.reserve(s.pieces.size());
        movedSensorAreas.reserve(sensors.size());
    }
    TouchTriggers(slot);
}

void World::Impl::TouchTriggers(std::uint32_t slot) {
    touched.push_back(slot);
    shapes[slot].triggerTouched = true;
    if (shapes[slot].sensor) shapes[slot].sensorChanged = true;
}

void World::Impl::TouchTriggers(const BodyRecord& body) {
    for (std::uint32_t s : body.shapes) TouchTriggers(s);
}

void World::Impl::RemoveFromTriggers(std::uint32_t slot) {
    ShapeRecord& v = shapes[slot];
    const ShapeId id = IdOf(slot);
    for (const TriggerLink& link : v.inside)
        pendingExits.push_back(
            {TriggerPhase::Exit, IdOf(link.slot, link.generation), id, link.userData, v.userData});
    v.inside.clear();
    if (v.sensorIndex < 0) return;
    // Everything inside the sensor leaves it.
    for (std::uint32_t other = 0; other < shapes.size(); ++other) {
        ShapeRecord& o = shapes[other];
        if (!o.alive || o.inside.empty()) continue;
        EraseIf(o.inside, [&](const TriggerLink& link) {
            if (link.slot != slot || link.generation != v.generation) return false;
            pendingExits.push_back({TriggerPhase::Exit, id, IdOf(other), v.userData, o.userData});
            return true;
        });
    }
    ++sensorEpoch;
    const auto index = static_cast<std::size_t>(v.sensorIndex);
    sensors[index] = sensors.back();
    shapes[sensors[index]].sensorIndex = static_cast<std::int32_t>(index);
    sensors.pop_back();
    v.sensorIndex = -1;
}

void World::Impl::UpdateTriggers() {
    ++triggerStamp;
    // Sensors first: their bounds now, and the areas of those that moved or changed.
    movedSensorAreas.clear();
    for (std::uint32_t slot : sensors) {
        ShapeRecord& s = shapes[slot];
        const BodyRecord& body = bodies[s.body];
        const b2WorldTransform xf = b2Body_GetTransform(body.body);
        const bool active = s.enabled && body.enabled;
        const bool dynamic = body.type == b2_dynamicBody;
        if (!s.sensorChanged && active == s.sensorActive && dynamic == s.sensorDynamic &&
            SameTransform(xf, s.sensorXf))
            continue;
        ++sensorEpoch;  // the slack of every circle was measured against the old place
        if (s.sensorChanged) {
            s.sensorPolygons.resize(s.pieces.size());
            s.sensorTypes.resize(s.pieces.size());
            for (std::size_t k = 0; k < s.pieces.size(); ++k) {
                const b2ShapeId piece = s.pieces[k];
                if (B2_IS_NULL(piece)) continue;
                s.sensorTypes[k] = b2Shape_GetType(piece);
                if (s.sensorTypes[k] == b2_polygonShape)
                    s.sensorPolygons[k] = b2Shape_GetPolygon(piece);
            }
        }
        const b2AABB bounds = ShapeBounds(s);
        movedSensorAreas.push_back(s.sensorActive ? b2AABB_Union(s.sensorBounds, bounds) : bounds);
        s.sensorXf = xf;
        s.sensorBounds = bounds;
        s.sensorActive = active;
        s.sensorDynamic = dynamic;
        s.sensorChanged = false;
        touched.push_back(slot);  // a sensor may be inside another one
        s.triggerTouched = true;
    }
    if (sensors.empty() && movedSensorAreas.empty()) {
        // Nothing to be inside; shapes touched may still hold enters of removed sensors.
        for (std::uint32_t slot : touched) CheckTriggers(slot);
        touched.clear();
        return;
    }
    // Bodies Box2D moved in this step (every awake one), in its deterministic order.
    const b2BodyEvents moves = b2World_GetBodyEvents(world);
    auto bodySlot = [&](int i) {
        return static_cast<std::uint32_t>(
            reinterpret_cast<std::uintptr_t>(moves.moveEvents[i].userData) - 1);
    };
    // Nearly every droplet's check ends at its slack, so the pass mostly waits for the
    // records of a thousand bodies scattered in memory: they are asked for ahead, the body
    // two strides before its shapes (which the body names).
    constexpr int kAhead = 8;
    for (int i = 0; i < moves.moveCount; ++i) {
        if (i + 2 * kAhead < moves.moveCount) {
            const std::uint32_t b = bodySlot(i + 2 * kAhead);
            if (b < bodies.size()) __builtin_prefetch(&bodies[b]);
        }
        if (i + kAhead < moves.moveCount) {
            const std::uint32_t b = bodySlot(i + kAhead);
            if (b < bodies.size())
                for (std::uint32_t s : bodies[b].shapes)
                    if (s < shapes.size()) PrefetchForTriggers(shapes[s]);
        }
        const std::uint32_t slot = bodySlot(i);
        if (slot >= bodies.size()) continue;
        for (std::uint32_t s : bodies[slot].shapes)
            CheckTriggers(s, &moves.moveEvents[i].transform);
    }
    // What the game changed since the last step.
    for (std::uint32_t slot : touched) CheckTriggers(slot);
    touched.clear();
    // Around sensors that moved or changed, the sleeping and the static too.
    for (const b2AABB& area : movedSensorAreas) {
        auto check = [](b2ShapeId piece, void* context) {
            auto& m = *static_cast<World::Impl*>(context);
            const auto index = static_cast<std::size_t>(piece.index1 - 1);
            if (index < m.owners.size() && m.owners[index].pieceGeneration == piece.generation)
                m.CheckTriggers(m.owners[index].slot);
            return true;
        };
        b2World_OverlapAABB(world, b2Pos_zero, area, {kQueryBit, ~std::uint64_t{0}}, check, this);
    }
}

void World::Impl::CheckTriggers(std::uint32_t slot, const b2WorldTransform* knownXf) {
    if (slot >= shapes.size()) return;
    ShapeRecord& v = shapes[slot];
    if (!v.alive || v.triggerStamp == triggerStamp) return;
    v.triggerStamp = triggerStamp;
    const BodyRecord& body = bodies[v.body];
    const bool circle = v.kind == ShapeKind::Circle;
    const b2WorldTransform xf =
        knownXf ? *knownXf : (v.alive ? b2Body_GetTransform(body.body) : b2WorldTransform_identity);
    const b2Pos centre = b2TransformWorldPoint(xf, v.circle.center);
    // A droplet that moved less than its slack since its last full check changes nothing;
    // in a settling pile that is nearly every one. Moves by the game come touched, unskipped.
    if (knownXf && circle && !v.triggerTouched && v.triggerEpoch == sensorEpoch &&
        b2Length(b2SubPos(centre, v.triggerAt)) < v.triggerSlack)
        return;
    v.triggerTouched = false;
    std::vector<std::uint32_t>& now = scratchSlots;
    now.clear();
    float slack = FLT_MAX;
    if (v.enabled && !sensors.empty() && body.enabled && !v.pieces.empty()) {
        const bool dynamic = body.type == b2_dynamicBody;
        b2AABB box;
        if (circle) {  // most shapes checked are droplets
            const float r = v.circle.radius;
            box = {{centre.x - r, centre.y - r}, {centre.x + r, centre.y + r}};
        } else {
            box = ShapeBoundsAt(v, xf);
        }
        for (std::uint32_t sensorSlot : sensors) {
            const ShapeRecord& s = shapes[sensorSlot];
            if (sensorSlot == slot || !s.sensorActive || s.body == v.body) continue;
            if ((!dynamic && !s.sensorDynamic) || !(layerMasks[s.layer] >> v.layer & 1u)) continue;
            if (!Overlaps(box, s.sensorBounds)) {
                slack = std::min(slack, Gap(box, s.sensorBounds));
                continue;
            }
            if (Inside(v, xf, s, &slack)) now.push_back(sensorSlot);
        }
    }
    v.triggerAt = centre;
    v.triggerSlack = circle ? slack : 0.0f;
    v.triggerEpoch = sensorEpoch;
    const ShapeId id = IdOf(slot);
    EraseIf(v.inside, [&](const TriggerLink& link) {
        const bool stays = shapes[link.slot].alive &&
                           shapes[link.slot].generation == link.generation &&
                           std::find(now.begin(), now.end(), link.slot) != now.end();
        if (!stays)
            exits.push_back({TriggerPhase::Exit, IdOf(link.slot, link.generation), id,
                             link.userData, v.userData});
        return !stays;
    });
    for (std::uint32_t sensorSlot : now) {
        const ShapeRecord& s = shapes[sensorSlot];
        const bool known = std::any_of(v.inside.begin(), v.inside.end(), [&](const TriggerLink& l) {
            return l.slot == sensorSlot && l.generation == s.generation;
        });
        if (known) continue;
        v.inside.push_back({sensorSlot, s.generation, s.userData});
        triggers.push_back({TriggerPhase::Enter, IdOf(sensorSlot), id, s.userData, v.userData});
    }
}

bool World::Impl::Inside(const ShapeRecord& v, b2WorldTransform vxf, const ShapeRecord& s,
                         float* slack) const {
    if (v.kind == ShapeKind::Circle) {
        // Every piece, so that the slack holds for all of them.
        const b2Circle& c = v.circle;
        const b2Vec2 centre =
            b2InvTransformWorldPoint(s.sensorXf, b2TransformWorldPoint(vxf, c.center));
        bool in = false;
        for (std::size_t k = 0; k < s.pieces.size(); ++k) {
            const b2ShapeId sp = s.pieces[k];
            if (B2_IS_NULL(sp)) continue;
            if (s.sensorTypes[k] == b2_polygonShape) {
                const Verdict verdict =
                    CircleInPolygon(centre, c.radius, s.sensorPolygons[k], slack);
                if (verdict == Verdict::In) in = true;
                if (verdict != Verdict::Unsure) continue;
            } else {
                *slack = 0.0f;
            }
            in = in || Touching(ProxyOf(v.pieces.front()), vxf, ProxyOf(sp), s.sensorXf);
        }
        return in;
    }
    for (b2ShapeId vp : v.pieces) {
        if (B2_IS_NULL(vp)) continue;
        for (b2ShapeId sp : s.pieces)
            if (B2_IS_NON_NULL(sp) && Touching(ProxyOf(vp), vxf, ProxyOf(sp), s.sensorXf))
                return true;
    }
    return false;
}

}  // namespace engine::physics2d
