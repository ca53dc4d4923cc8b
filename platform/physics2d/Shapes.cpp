// Shapes: each ShapeId is one or more Box2D shapes (polygon pieces, edge segments).
#include <algorithm>
#include <cmath>

#include "platform/physics2d/OutlineFit.h"
#include "platform/physics2d/WorldImpl.h"

namespace engine::physics2d {

// Only the engine's record is made here, with no Box2D shape yet. The caller then adds the pieces,
// works out the mass and enters the shape in the triggers, in that order. Growing `shapes` may
// move every record, so a ShapeRecord reference taken before this call must not be used after it.
ShapeId World::Impl::AddShape(BodyRecord& body, std::uint32_t bodySlot, const ShapeDef& def,
                              ShapeKind kind) {
    std::uint32_t slot;
    if (!freeShapes.empty()) {
        slot = freeShapes.back();
        freeShapes.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(shapes.size());
        // Only a brand-new slot gets firstGeneration. A reused one keeps the generation
        // FreeShapeSlot left in it, which tells its new id from the ids of earlier shapes there.
        shapes.emplace_back().generation = firstGeneration;
    }
    ShapeRecord& s = shapes[slot];
    s.alive = true;
    s.body = bodySlot;
    s.kind = kind;
    s.enabled = def.enabled;
    s.sensor = def.isSensor;
    s.contactEvents = def.enableContactEvents;
    // A layer past the end lands in the last one, which keeps the shift and the layerMasks lookup
    // in FilterOf within range. SetLayer refuses such a value instead.
    s.layer = std::min<std::uint8_t>(def.layer, kLayerCount - 1);
    s.userData = def.userData;
    s.friction = def.friction;
    s.restitution = def.restitution;
    s.density = def.density;
    body.shapes.push_back(slot);
    ++liveShapes;
    return IdOf(slot);
}

b2Filter World::Impl::FilterOf(const ShapeRecord& shape) const {
    b2Filter f = b2DefaultFilter();
    if (!shape.enabled) {
        f.categoryBits = f.maskBits = 0;  // touches nothing, found by no query
        return f;
    }
    // One bit per layer: layer 3 gives category 8. The query bit in the mask lets a query with
    // that category, such as the one in UpdateTriggers, find the shape whatever its layer collides
    // with.
    f.categoryBits = std::uint64_t{1} << shape.layer;
    f.maskBits = layerMasks[shape.layer] | kQueryBit;
    return f;
}

b2ShapeDef World::Impl::PieceDef(const ShapeRecord& shape) const {
    b2ShapeDef d = b2DefaultShapeDef();
    d.material.friction = shape.friction;
    d.material.restitution = shape.restitution;
    d.density = shape.density;
    d.filter = FilterOf(shape);
    d.isSensor = shape.sensor;
    d.enableSensorEvents = false;  // the engine keeps triggers itself (Triggers.cpp)
    d.enableContactEvents = shape.contactEvents && !shape.sensor;
    d.updateBodyMass = false;        // once per shape, after all of its pieces
    d.invokeContactCreation = true;  // a static shape finds what already rests on it
    return d;
}

// `owners` is indexed by Box2D's shape index, not by the engine's slot, and leads from a piece
// back to its shape. Box2D counts from 1, so index1 = 1 is entry 0. Box2D reuses indices, so an
// entry is overwritten by the next piece that gets its index; the stored piece generation shows
// which one it describes.
void World::Impl::RecordOwner(const ShapeRecord& shape, std::uint32_t slot, b2ShapeId piece) {
    const auto index = static_cast<std::size_t>(piece.index1 - 1);
    if (index >= owners.size()) owners.resize(index + 1);
    owners[index] = {piece.index1, piece.generation, slot, shape.generation, shape.userData};
}

void World::Impl::AddPiece(ShapeRecord& shape, std::uint32_t slot, b2ShapeId piece) {
    // A null piece keeps its place in the list but has no owner entry, so loops over `pieces` have
    // to skip nulls.
    shape.pieces.push_back(piece);
    if (B2_IS_NON_NULL(piece)) RecordOwner(shape, slot, piece);
}

void World::Impl::DestroyPiece(b2ShapeId piece) {
    if (B2_IS_NULL(piece)) return;
    // The owner entry is copied before the shape goes, because the next piece given this index
    // overwrites it. Appending breaks the graveyard's order, hence the cleared flag.
    graveyard.push_back(owners[static_cast<std::size_t>(piece.index1 - 1)]);
    graveyardSorted = false;
    // The false leaves the body's mass stale, so the caller runs UpdateMass once after its last
    // piece.
    b2DestroyShape(piece, false);  // wakes what touched it
}

void World::Impl::DestroyPieces(ShapeRecord& shape) {
    for (b2ShapeId piece : shape.pieces) DestroyPiece(piece);
    shape.pieces.clear();  // keeps capacity for the next shape in this slot
}

// Call this last. Clearing `pieces` only forgets the ids and destroys nothing in Box2D, and the
// slot can be handed out again by the next AddShape.
void World::Impl::FreeShapeSlot(std::uint32_t slot) {
    ShapeRecord& s = shapes[slot];
    s.alive = false;
    Retire(s.generation);
    s.body = kNoSlot;
    s.pieces.clear();
    s.points.clear();
    s.synced.clear();
    freeShapes.push_back(slot);
    --liveShapes;
}

void World::Impl::UpdateMass(b2BodyId body) {
    // Box2D steps no moving body whose shapes changed before its mass was worked out again,
    // kinematic ones included; a static body gets it when its type changes.
    const b2BodyType type = b2Body_GetType(body);
    if (type == b2_staticBody) return;
    b2Body_ApplyMassFromShapes(body);
    // A dynamic body whose shapes all have density 0 reaches the lines below with mass 0. The 1 kg
    // has no rotational inertia, so contacts push the body but do not turn it. ApplyMassFromShapes
    // discards this mass on each call, so it is set anew every time.
    if (type != b2_dynamicBody || b2Body_GetMass(body) > 0.0f) return;
    // Box2D leaves such a body weightless and unmovable; a body of 1 kg falls and is pushed.
    b2MassData unit{};
    unit.mass = 1.0f;
    b2Body_SetMassData(body, unit);
}

// Wakes the non-static bodies in contact with b. With `only` set to a shape slot, just the
// contacts of that shape count; kNoSlot takes them all.
void World::Impl::WakeContacts(b2BodyId b, std::uint32_t only) {
    const int capacity = b2Body_GetContactCapacity(b);
    if (capacity == 0) return;
    if (scratchContacts.size() < static_cast<std::size_t>(capacity))
        scratchContacts.resize(static_cast<std::size_t>(capacity));
    // The capacity is an upper bound; only the first n entries are filled, and the rest of the
    // scratch buffer may hold contacts of an earlier call.
    const int n = b2Body_GetContactData(b, scratchContacts.data(), capacity);
    for (int i = 0; i < n; ++i) {
        const b2ContactData& c = scratchContacts[static_cast<std::size_t>(i)];
        if (only != kNoSlot) {
            auto slotOf = [&](b2ShapeId s) {
                const auto index = static_cast<std::size_t>(s.index1 - 1);
                return index < owners.size() ? owners[index].slot : kNoSlot;
            };
            if (slotOf(c.shapeIdA) != only && slotOf(c.shapeIdB) != only) continue;
        }
        // Body b can be on either side of a contact, so both are looked at and b itself is
        // skipped.
        for (b2ShapeId s : {c.shapeIdA, c.shapeIdB}) {
            const b2BodyId other = b2Shape_GetBody(s);
            if (!B2_ID_EQUALS(other, b) && b2Body_GetType(other) != b2_staticBody)
                b2Body_SetAwake(other, true);
        }
    }
}

// The query compares bounding boxes, so a body that is merely near the box may be woken as well.
void World::Impl::WakeOverlapping(const b2AABB& box) {
    auto wake = [](b2ShapeId shape, void*) {
        const b2BodyId body = b2Shape_GetBody(shape);
        if (b2Body_GetType(body) == b2_dynamicBody && !b2Body_IsAwake(body))
            b2Body_SetAwake(body, true);
        // True keeps the query going to the next shape; false would end it at the first.
        return true;
    };
    b2World_OverlapAABB(world, b2Pos_zero, box, b2DefaultQueryFilter(), wake, nullptr);
}

void World::Impl::Refilter(ShapeRecord& shape) {
    const b2Filter filter = FilterOf(shape);
    for (b2ShapeId piece : shape.pieces) {
        if (B2_IS_NULL(piece)) continue;
        // Box2D ends the piece's contacts (waking what touched it) and pairs it anew on the
        // next step; a pair still touching then keeps its begin (see Events.cpp).
        b2Shape_SetFilter(piece, filter);
    }
    // The slot is worked out from the record's address, so `shape` must be an element of `shapes`,
    // never a copy.
    TouchTriggers(static_cast<std::uint32_t>(&shape - shapes.data()));
}

ShapeId World::CreateCircle(BodyId bodyId, const ShapeDef& def, const Circle& circle) {
    Impl& m = *impl_;
    BodyRecord* body = m.Find(bodyId);
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!body || !(circle.radius > 0.0f)) return {};
    const ShapeId id = m.AddShape(*body, bodyId.index1 - 1, def, ShapeKind::Circle);
    ShapeRecord& s = m.shapes[id.index1 - 1];
    const b2ShapeDef pd = m.PieceDef(s);
    const b2Circle c{ToB2(circle.center), circle.radius};
    // The trigger pass reads the circle from the record for its bounds and slack, without asking
    // Box2D.
    s.circle = c;
    m.AddPiece(s, id.index1 - 1, b2CreateCircleShape(body->body, &pd, &c));
    m.UpdateMass(body->body);
    // Comes after the pieces exist, since AddToTriggers reserves a sensor's room by their number.
    m.AddToTriggers(id.index1 - 1);
    return id;
}

ShapeId World::CreateBox(BodyId bodyId, const ShapeDef& def, const Box& box) {
    Impl& m = *impl_;
    BodyRecord* body = m.Find(bodyId);
    if (!body || !(box.halfExtents.x > 0.0f) || !(box.halfExtents.y > 0.0f)) return {};
    const ShapeId id = m.AddShape(*body, bodyId.index1 - 1, def, ShapeKind::Box);
    ShapeRecord& s = m.shapes[id.index1 - 1];
    const b2ShapeDef pd = m.PieceDef(s);
    const b2Polygon p =
        b2MakeOffsetBox(box.halfExtents.x, box.halfExtents.y, ToB2(box.center), RotOf(box.angle));
    m.AddPiece(s, id.index1 - 1, b2CreatePolygonShape(body->body, &pd, &p));
    m.UpdateMass(body->body);
    m.AddToTriggers(id.index1 - 1);
    return id;
}

PolygonResult World::CreatePolygon(BodyId bodyId, const ShapeDef& def,
                                   std::span<const glm::vec2> outline) {
    Impl& m = *impl_;
    BodyRecord* body = m.Find(bodyId);
    if (!body) return {};
    std::vector<geometry::ConvexPiece> pieces;
    PolygonResult result;
    // Box2D's hull welds points closer than 4 slops: cut pieces it keeps whole.
    result.fit = FitOutline(outline, 4.0f * kLinearSlop, pieces);
    std::vector<b2Hull> hulls;
    for (const geometry::ConvexPiece& piece : pieces) {
        m.scratchVertices.clear();
        for (glm::vec2 v : piece) m.scratchVertices.push_back(ToB2(v));
        const b2Hull hull =
            b2ComputeHull(m.scratchVertices.data(), static_cast<int>(m.scratchVertices.size()));
        // A hull that collapsed has a count of 0 and is dropped, so `pieces` in the result can be
        // lower than the number FitOutline cut: three cut with one collapsed reports 2.
        if (hull.count >= 3) hulls.push_back(hull);
    }
    // Checked before AddShape, so an outline that yields nothing leaves no record behind.
    if (hulls.empty()) return {{}, PolygonFit::Degenerate, 0};
    result.shape = m.AddShape(*body, bodyId.index1 - 1, def, ShapeKind::Polygon);
    result.pieces = static_cast<int>(hulls.size());
    ShapeRecord& s = m.shapes[result.shape.index1 - 1];
    const b2ShapeDef pd = m.PieceDef(s);
    for (const b2Hull& hull : hulls) {
        const b2Polygon p = b2MakePolygon(&hull, 0.0f);
        m.AddPiece(s, result.shape.index1 - 1, b2CreatePolygonShape(body->body, &pd, &p));
    }
    m.UpdateMass(body->body);
    m.AddToTriggers(result.shape.index1 - 1);
    return result;
}

// The order matters. RemoveFromTriggers needs the record's id, generation and user data for the
// exits it queues; the mass can be worked out only once the pieces are gone; and freeing the slot
// resets s->body, so it comes last.
void World::DestroyShape(ShapeId id) {
    Impl& m = *impl_;
    ShapeRecord* s = m.Find(id);
    if (!s) return;
    const std::uint32_t slot = id.index1 - 1;
    BodyRecord& body = m.bodies[s->body];
    m.RemoveFromTriggers(slot);
    m.DestroyPieces(*s);
    m.UpdateMass(body.body);
    EraseIf(body.shapes, [slot](std::uint32_t s) { return s == slot; });
    m.FreeShapeSlot(slot);
}

bool World::IsValid(ShapeId id) const {
    return impl_->Find(id) != nullptr;
}

BodyId World::GetBody(ShapeId id) const {
    const ShapeRecord* s = impl_->Find(id);
    if (!s) return {};
    return impl_->BodyIdOf(s->body);
}

void World::SetEnabled(ShapeId id, bool enabled) {
    Impl& m = *impl_;
    ShapeRecord* s = m.Find(id);
    // Leaving early when nothing changes also spares the contacts, which Refilter would end and
    // pair anew.
    if (!s || s->enabled == enabled) return;
    s->enabled = enabled;
    // Switched off: its contacts end now and its trigger overlaps after the next step.
    m.Refilter(*s);
    if (enabled) {
        b2Body_SetAwake(m.bodies[s->body].body, true);
        // Sleeping bodies in the area would otherwise not react to the shape that has just
        // appeared among them.
        m.WakeOverlapping(m.ShapeBounds(*s));
    }
}

// This is the shape's own flag; a disabled body does not show here. A dead id gives false.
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
    // On a disabled shape the new layer is stored but FilterOf still returns empty bits, so it
    // takes effect when the shape is enabled.
    if (!s || layer < 0 || layer >= kLayerCount || s->layer == layer) return;
    s->layer = static_cast<std::uint8_t>(layer);
    m.Refilter(*s);
    m.WakeOverlapping(m.ShapeBounds(*s));
}

// A dead id gives 0, which is also a real layer; IsValid tells them apart.
int World::GetLayer(ShapeId id) const {
    const ShapeRecord* s = impl_->Find(id);
    return s ? s->layer : 0;
}

void World::SetFriction(ShapeId id, float friction) {
    if (ShapeRecord* s = impl_->Find(id)) {
        // The record is kept in step with the pieces because PieceDef builds new pieces from it.
        s->friction = friction;
        for (b2ShapeId p : s->pieces)
            if (B2_IS_NON_NULL(p)) b2Shape_SetFriction(p, friction);
    }
}

void World::SetRestitution(ShapeId id, float restitution) {
    if (ShapeRecord* s = impl_->Find(id)) {
        s->restitution = restitution;
        for (b2ShapeId p : s->pieces)
            if (B2_IS_NON_NULL(p)) b2Shape_SetRestitution(p, restitution);
    }
}

void World::SetDensity(ShapeId id, float density) {
    Impl& m = *impl_;
    ShapeRecord* s = m.Find(id);
    if (!s || !(density >= 0.0f)) return;
    s->density = density;
    for (b2ShapeId p : s->pieces)
        if (B2_IS_NON_NULL(p)) b2Shape_SetDensity(p, density, false);
    m.UpdateMass(m.bodies[s->body].body);
}

void World::SetUserData(ShapeId id, std::uint64_t data) {
    Impl& m = *impl_;
    if (ShapeRecord* s = m.Find(id)) {
        s->userData = data;
        // Each piece's owner entry holds its own copy of the user data, so it has to be changed
        // together with the record.
        for (b2ShapeId p : s->pieces)
            if (B2_IS_NON_NULL(p)) m.owners[static_cast<std::size_t>(p.index1 - 1)].userData = data;
    }
}

std::uint64_t World::GetUserData(ShapeId id) const {
    const ShapeRecord* s = impl_->Find(id);
    return s ? s->userData : 0;
}

}  // namespace engine::physics2d
