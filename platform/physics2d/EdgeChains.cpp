// Edge chains: open polylines that collide on both sides, with points replaced every frame
// (the bending bar).
//
// A chain is one two-sided Box2D segment per pair of points. v3's chain shapes are
// one-sided and cannot change their points; its segments can (b2Shape_SetSegment), and a
// circle rolls over the join of two segments without a bump, since each reports the
// closest point. Reshaping a segment restarts its contacts in the next step: Box2D sends
// ends and begins, which Events.cpp folds into nothing for a pair that still touches.
// Segments move only when one of their points moved more than kSyncDistance (Box2D's slop,
// 5 mm, the contact tolerance): reshaping wakes what rests on the segment, so a bar easing
// by fractions of a millimetre a frame leaves the pile on it to sleep
// (docs/physics-tuning.md).
#include <algorithm>
#include <cmath>

#include "platform/physics2d/WorldImpl.h"

namespace engine::physics2d {
namespace {

/// Movement of a chain point, m, before its segments are reshaped in Box2D.
constexpr float kSyncDistance = kLinearSlop;

float Distance(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// Box2D takes no segment shorter than its slop.
bool HasLength(glm::vec2 a, glm::vec2 b) {
    return Distance(a, b) > kLinearSlop;
}

}  // namespace

void World::Impl::BuildSegments(ShapeRecord& s, std::uint32_t slot) {
    const b2BodyId body = bodies[s.body].body;
    const b2ShapeDef pd = PieceDef(s);
    const std::vector<glm::vec2>& p = s.points;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        b2ShapeId piece = b2_nullShapeId;
        if (HasLength(p[i], p[i + 1])) {
            const b2Segment seg{ToB2(p[i]), ToB2(p[i + 1])};
            piece = b2CreateSegmentShape(body, &pd, &seg);
        }
        AddPiece(s, slot, piece);
    }
    s.synced = s.points;
}

ShapeId World::CreateEdgeChain(BodyId bodyId, const ShapeDef& def,
                               std::span<const glm::vec2> points) {
    Impl& m = *impl_;
    BodyRecord* body = m.Find(bodyId);
    if (!body || points.size() < 2) return {};
    const ShapeId id = m.AddShape(*body, bodyId.index1 - 1, def, ShapeKind::EdgeChain);
    ShapeRecord& s = m.shapes[id.index1 - 1];
    s.points.assign(points.begin(), points.end());
    m.BuildSegments(s, id.index1 - 1);
    m.UpdateMass(body->body);
    m.AddToTriggers(id.index1 - 1);
    return id;
}

bool World::SetEdgePoints(ShapeId id, std::span<const glm::vec2> points) {
    Impl& m = *impl_;
    ShapeRecord* s = m.Find(id);
    if (!s || s->kind != ShapeKind::EdgeChain || points.size() < 2) return false;
    const std::uint32_t slot = id.index1 - 1;
    const b2BodyId body = m.bodies[s->body].body;
    m.TouchTriggers(slot);
    if (points.size() != s->points.size()) {
        // A new count: new segments. Pairs that go on touching report no new begin.
        m.DestroyPieces(*s);
        s->points.assign(points.begin(), points.end());
        m.BuildSegments(*s, slot);
        m.UpdateMass(body);
        return true;
    }
    s->points.assign(points.begin(), points.end());
    const std::size_t n = points.size();
    std::vector<char>& moved = m.scratchMoved;
    moved.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        moved[i] = Distance(points[i], s->synced[i]) > kSyncDistance;
    const b2ShapeDef pd = m.PieceDef(*s);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (!moved[i] && !moved[i + 1]) continue;
        b2ShapeId& piece = s->pieces[i];
        if (!HasLength(points[i], points[i + 1])) {
            m.DestroyPiece(piece);
            piece = b2_nullShapeId;
        } else {
            const b2Segment seg{ToB2(points[i]), ToB2(points[i + 1])};
            if (B2_IS_NON_NULL(piece)) {
                b2Shape_SetSegment(piece, &seg);  // wakes what touched it
            } else {
                piece = b2CreateSegmentShape(body, &pd, &seg);
                m.RecordOwner(*s, slot, piece);
            }
        }
        s->synced[i] = points[i];
        s->synced[i + 1] = points[i + 1];
    }
    return true;
}

std::span<const glm::vec2> World::GetEdgePoints(ShapeId id) const {
    const ShapeRecord* s = impl_->Find(id);
    if (!s) return {};
    return s->points;
}

}  // namespace engine::physics2d
