// Shapes: each ShapeId is one or more Box2D fixtures (polygon pieces, edge segments).
#include <algorithm>
#include <cmath>

#include "platform/physics2d/ConvexDecomposition.h"
#include "platform/physics2d/WorldImpl.h"

namespace engine::physics2d {

ShapeId World::Impl::AddShape(BodyRecord& body, std::uint32_t bodySlot, const ShapeDef& def,
                              ShapeKind kind) {
    std::uint32_t slot;
    if (!freeShapes.empty()) {
        slot = freeShapes.back();
        freeShapes.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(shapes.size());
        shapes.emplace_back();
    }
    ShapeRecord& s = shapes[slot];
    s.alive = true;
    s.body = bodySlot;
    s.kind = kind;
    s.enabled = def.enabled;
    s.sensor = def.isSensor;
    s.contactEvents = def.enableContactEvents;
    s.multiPiece = kind == ShapeKind::EdgeChain;
    s.layer = std::min<std::uint8_t>(def.layer, kLayerCount - 1);
    s.userData = def.userData;
    s.friction = def.friction;
    s.restitution = def.restitution;
    s.density = def.density;
    s.unsyncedMotion = 0.0f;
    body.shapes.push_back(slot);
    ++liveShapes;
    return IdOf(slot);
}

b2Fixture* World::Impl::AddFixture(ShapeRecord& shape, std::uint32_t shapeSlot,
                                   const b2Shape& geometry) {
    b2FixtureDef fd;
    fd.shape = &geometry;
    fd.friction = shape.friction;
    fd.restitution = shape.restitution;
    fd.density = shape.density;
    fd.isSensor = shape.sensor;
    fd.userData.pointer = shapeSlot;
    b2Fixture* f = bodies[shape.body].body->CreateFixture(&fd);
    shape.fixtures.push_back(f);
    return f;
}

void World::Impl::FreeShapeSlot(std::uint32_t slot) {
    ShapeRecord& s = shapes[slot];
    s.alive = false;
    ++s.generation;
    s.body = kNoSlot;
    s.fixtures.clear();  // keeps capacity for the next shape in this slot
    s.points.clear();
    freeShapes.push_back(slot);
    --liveShapes;
}

void World::Impl::WakeContacts(b2Body* b, std::uint32_t only) {
    for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
        if (only != kNoSlot && SlotOf(ce->contact->GetFixtureA()) != only &&
            SlotOf(ce->contact->GetFixtureB()) != only) {
            continue;
        }
        ce->other->SetAwake(true);
    }
}

void World::Impl::WakeOverlapping(const b2AABB& box) {
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    world.QueryAABB(&waker, box);
}

b2AABB World::Impl::ShapeBounds(const ShapeRecord& shape) const {
    const b2Transform& xf = bodies[shape.body].body->GetTransform();
    b2AABB all;
    bool first = true;
    for (const b2Fixture* f : shape.fixtures) {
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB one;
            f->GetShape()->ComputeAABB(&one, xf, i);
            if (first)
                all = one;
            else
                all.Combine(one);
            first = false;
        }
    }
    if (first) all.lowerBound = all.upperBound = xf.p;
    return all;
}

void World::Impl::Refilter(ShapeRecord& shape) {
    for (b2Fixture* f : shape.fixtures) f->Refilter();
    // Box2D would pair the touched proxies only at the end of the next step's solve.
    // The contact manager is a plain member of the (non-const) world; its getter is const.
    const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
}

ShapeId World::CreateCircle(BodyId bodyId, const ShapeDef& def, const Circle& circle) {
    Impl& m = *impl_;
    BodyRecord* body = m.Find(bodyId);
    if (!body || !m.Unlocked() || !(circle.radius > 0.0f)) return {};
    const ShapeId id = m.AddShape(*body, bodyId.index1 - 1, def, ShapeKind::Circle);
    b2CircleShape c;
    c.m_p = ToB2(circle.center);
    c.m_radius = circle.radius;
    m.AddFixture(m.shapes[id.index1 - 1], id.index1 - 1, c);
    return id;
}

ShapeId World::CreateBox(BodyId bodyId, const ShapeDef& def, const Box& box) {
    Impl& m = *impl_;
    BodyRecord* body = m.Find(bodyId);
    if (!body || !m.Unlocked() || !(box.halfExtents.x > 0.0f) || !(box.halfExtents.y > 0.0f))
        return {};
    const ShapeId id = m.AddShape(*body, bodyId.index1 - 1, def, ShapeKind::Box);
    b2PolygonShape p;
    p.SetAsBox(box.halfExtents.x, box.halfExtents.y, ToB2(box.center), box.angle);
    m.AddFixture(m.shapes[id.index1 - 1], id.index1 - 1, p);
    return id;
}

PolygonResult World::CreatePolygon(BodyId bodyId, const ShapeDef& def,
                                   std::span<const glm::vec2> outline) {
    Impl& m = *impl_;
    BodyRecord* body = m.Find(bodyId);
    if (!body || !m.Unlocked()) return {};
    std::vector<ConvexPiece> pieces;
    PolygonResult result;
    result.fit = DecomposeOutline(outline, b2_linearSlop, pieces);
    if (result.fit == PolygonFit::Degenerate) return result;
    result.shape = m.AddShape(*body, bodyId.index1 - 1, def, ShapeKind::Polygon);
    result.pieces = static_cast<int>(pieces.size());
    ShapeRecord& s = m.shapes[result.shape.index1 - 1];
    s.multiPiece = pieces.size() > 1;
    for (const ConvexPiece& piece : pieces) {
        std::vector<b2Vec2> verts;
        for (glm::vec2 v : piece) verts.push_back(ToB2(v));
        b2PolygonShape p;
        p.Set(verts.data(), static_cast<int32>(verts.size()));
        m.AddFixture(s, result.shape.index1 - 1, p);
    }
    return result;
}

void World::DestroyShape(ShapeId id) {
    Impl& m = *impl_;
    ShapeRecord* s = m.Find(id);
    if (!s || !m.Unlocked()) return;
    const std::uint32_t slot = id.index1 - 1;
    BodyRecord& body = m.bodies[s->body];
    m.WakeContacts(body.body, slot);
    for (b2Fixture* f : s->fixtures) body.body->DestroyFixture(f);  // ends its contacts
    std::erase(body.shapes, slot);
    m.FreeShapeSlot(slot);
}

bool World::IsValid(ShapeId id) const {
    return impl_->Find(id) != nullptr;
}

BodyId World::GetBody(ShapeId id) const {
    const ShapeRecord* s = impl_->Find(id);
    if (!s) return {};
    return {s->body + 1, impl_->bodies[s->body].generation};
}

void World::SetEnabled(ShapeId id, bool enabled) {
    Impl& m = *impl_;
    ShapeRecord* s = m.Find(id);
    if (!s || s->enabled == enabled || !m.Unlocked()) return;
    s->enabled = enabled;
    // The filter drops (or allows) its contacts on the next step; dropped ones end there.
    m.Refilter(*s);
    b2Body* b = m.bodies[s->body].body;
    if (!enabled) {
        m.WakeContacts(b, id.index1 - 1);
    } else {
        b->SetAwake(true);
        m.WakeOverlapping(m.ShapeBounds(*s));
    }
}

bool World::IsEnabled(ShapeId id) const {
    const ShapeRecord* s = impl_->Find(id);
    return s && s->enabled;
}

bool World::IsSensor(ShapeId id) const {
    const ShapeRecord* s = impl_->Find(id);
    return s && s->sensor;
}

void World::SetLayer(ShapeId id, int layer) {
    Impl& m = *impl_;
    ShapeRecord* s = m.Find(id);
    if (!s || layer < 0 || layer >= kLayerCount || s->layer == layer || !m.Unlocked()) return;
    s->layer = static_cast<std::uint8_t>(layer);
    m.Refilter(*s);
    m.WakeContacts(m.bodies[s->body].body, id.index1 - 1);
    m.WakeOverlapping(m.ShapeBounds(*s));
}

int World::GetLayer(ShapeId id) const {
    const ShapeRecord* s = impl_->Find(id);
    return s ? s->layer : 0;
}

void World::SetFriction(ShapeId id, float friction) {
    if (ShapeRecord* s = impl_->Find(id)) {
        s->friction = friction;
        for (b2Fixture* f : s->fixtures) f->SetFriction(friction);
    }
}

void World::SetRestitution(ShapeId id, float restitution) {
    if (ShapeRecord* s = impl_->Find(id)) {
        s->restitution = restitution;
        for (b2Fixture* f : s->fixtures) f->SetRestitution(restitution);
    }
}

void World::SetDensity(ShapeId id, float density) {
    Impl& m = *impl_;
    ShapeRecord* s = m.Find(id);
    if (!s || !(density >= 0.0f) || !m.Unlocked()) return;
    s->density = density;
    for (b2Fixture* f : s->fixtures) f->SetDensity(density);
    m.bodies[s->body].body->ResetMassData();
}

void World::SetUserData(ShapeId id, std::uint64_t data) {
    if (ShapeRecord* s = impl_->Find(id)) s->userData = data;
}

std::uint64_t World::GetUserData(ShapeId id) const {
    const ShapeRecord* s = impl_->Find(id);
    return s ? s->userData : 0;
}

}  // namespace engine::physics2d
