// Edge chains: open polylines that collide on both sides and roll smoothly over their
// joins, with points replaced in place every frame.
//
// Box2D 2.4 offers either separate two-sided b2EdgeShapes, which kick a rolling droplet at
// every join (a "ghost" bump, measured in bench/physics2d), or b2ChainShape, smooth but
// one-sided. A chain here is two chains over the same points, one per direction, so each
// side is smooth; two tiny circles round off the ends the way a lone edge's corners would.
// Fixtures per chain: [forward chain, backward chain, start cap, end cap].
#include <algorithm>
#include <cmath>

#include "platform/physics2d/WorldImpl.h"

namespace engine::physics2d {
namespace {

constexpr std::size_t kForward = 0, kBackward = 1, kStartCap = 2, kEndCap = 3;

// Ghost vertices continue the line straight on: nothing past an end but its cap.
void FillChain(b2ChainShape& chain, std::span<const glm::vec2> p, bool reversed) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) chain.m_vertices[i] = ToB2(p[reversed ? n - 1 - i : i]);
    const b2Vec2 first = chain.m_vertices[0], second = chain.m_vertices[1];
    const b2Vec2 last = chain.m_vertices[n - 1], beforeLast = chain.m_vertices[n - 2];
    chain.m_prevVertex = first + (first - second);
    chain.m_nextVertex = last + (last - beforeLast);
}

void MakeFixtures(World::Impl& m, ShapeRecord& s, std::uint32_t slot,
                  std::span<const glm::vec2> p) {
    const int n = static_cast<int>(p.size());
    std::vector<b2Vec2>& verts = m.scratchVertices;
    verts.clear();
    for (glm::vec2 v : p) verts.push_back(ToB2(v));
    for (bool reversed : {false, true}) {
        b2ChainShape chain;
        chain.CreateChain(verts.data(), n, verts.front(), verts.back());
        FillChain(chain, p, reversed);
        m.AddFixture(s, slot, chain);
    }
    for (glm::vec2 end : {p.front(), p.back()}) {
        b2CircleShape cap;
        cap.m_p = ToB2(end);
        cap.m_radius = b2_polygonRadius;  // the skin every Box2D edge has
        m.AddFixture(s, slot, cap);
    }
}

}  // namespace

ShapeId World::CreateEdgeChain(BodyId bodyId, const ShapeDef& def,
                               std::span<const glm::vec2> points) {
    Impl& m = *impl_;
    BodyRecord* body = m.Find(bodyId);
    if (!body || !m.Unlocked() || points.size() < 2) return {};
    const ShapeId id = m.AddShape(*body, bodyId.index1 - 1, def, ShapeKind::EdgeChain);
    ShapeRecord& s = m.shapes[id.index1 - 1];
    s.points.assign(points.begin(), points.end());
    MakeFixtures(m, s, id.index1 - 1, points);
    return id;
}

bool World::SetEdgePoints(ShapeId id, std::span<const glm::vec2> points) {
    Impl& m = *impl_;
    ShapeRecord* s = m.Find(id);
    if (!s || s->kind != ShapeKind::EdgeChain || points.size() < 2 || !m.Unlocked()) return false;
    const std::uint32_t slot = id.index1 - 1;
    b2Body* b = m.bodies[s->body].body;
    if (points.size() != s->points.size()) {
        // A new count needs new chains: their contacts end now and begin again next step.
        m.WakeContacts(b, slot);
        for (b2Fixture* f : s->fixtures) b->DestroyFixture(f);
        s->fixtures.clear();
        MakeFixtures(m, *s, slot, points);
        s->points.assign(points.begin(), points.end());
        return true;
    }
    float motion = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec2 d = points[i] - s->points[i];
        motion = std::max(motion, std::sqrt(d.x * d.x + d.y * d.y));
    }
    // In place: contacts live on, so bodies resting on the chain stay in touch (no end or
    // begin events, warm starting kept) and nothing is allocated.
    FillChain(*static_cast<b2ChainShape*>(s->fixtures[kForward]->GetShape()), points, false);
    FillChain(*static_cast<b2ChainShape*>(s->fixtures[kBackward]->GetShape()), points, true);
    static_cast<b2CircleShape*>(s->fixtures[kStartCap]->GetShape())->m_p = ToB2(points.front());
    static_cast<b2CircleShape*>(s->fixtures[kEndCap]->GetShape())->m_p = ToB2(points.back());
    s->points.assign(points.begin(), points.end());
    b->SetTransform(b->GetPosition(), b->GetAngle());  // the only public way to refresh bounds
    // Sleeping bodies would hover over a sagging bar; tiny easing moves need not wake them.
    s->unsyncedMotion += motion;
    if (s->unsyncedMotion > b2_linearSlop) {
        m.WakeContacts(b, slot);
        s->unsyncedMotion = 0.0f;
    }
    return true;
}

std::span<const glm::vec2> World::GetEdgePoints(ShapeId id) const {
    const ShapeRecord* s = impl_->Find(id);
    if (!s) return {};
    return s->points;
}

}  // namespace engine::physics2d
