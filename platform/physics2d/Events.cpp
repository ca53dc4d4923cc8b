// Events: after each step Box2D lists the begins and ends of its contacts, one per pair of
// Box2D shapes. Here they become one collision begin per pair of ShapeIds: a pair begins
// with its first piece touching and ends with its last. Trigger enters and exits come from
// the engine's own trigger pass (Triggers.cpp).
//
// Begins are counted before ends. A droplet rolling from one segment onto the next, or from
// one polygon piece into another, gains the new piece and loses the old within one step: it
// simply goes on touching. The same holds when a piece's contacts restart because it was
// reshaped or refiltered (Box2D ends them at once and begins them again in the next step).
#include <algorithm>
#include <chrono>

#include "platform/physics2d/WorldImpl.h"

namespace engine::physics2d {
namespace {

// One side of a pair key: the ShapeId's slot and the low bits of its generation, never 0.
// The generation keeps a destroyed shape's last pair apart from a new shape in its slot.
std::uint32_t Side(const PieceOwner& o) {
    return (o.slot + 1) << 11 | (o.generation & 0x7FFu);
}

std::uint64_t UnorderedKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return std::uint64_t{a} << 32 | b;
}

// Where a begin touches: the mean of its manifold's points, which are kept relative to body
// A's centre of mass, and the normal from A to B.
void PlaceContact(const b2ContactBeginTouchEvent& e, CollisionEvent& out) {
    const b2Manifold mf = b2Contact_GetData(e.contactId).manifold;
    if (mf.pointCount == 0) return;
    b2Vec2 mean{0.0f, 0.0f};
    for (int k = 0; k < mf.pointCount; ++k) mean = b2Add(mean, mf.points[k].anchorA);
    mean = b2MulSV(1.0f / static_cast<float>(mf.pointCount), mean);
    const b2Pos centre = b2Body_GetWorldCenter(b2Shape_GetBody(e.shapeIdA));
    out.point = ToGlm(b2OffsetPos(centre, mean));
    out.normal = ToGlm(mf.normal);
}

bool Earlier(const PieceOwner& a, const PieceOwner& b) {
    return a.index1 != b.index1 ? a.index1 < b.index1 : a.pieceGeneration < b.pieceGeneration;
}

}  // namespace

const PieceOwner* World::Impl::OwnerOf(b2ShapeId piece) {
    const auto index = static_cast<std::size_t>(piece.index1 - 1);
    if (index < owners.size()) {
        const PieceOwner& o = owners[index];
        if (o.index1 == piece.index1 && o.pieceGeneration == piece.generation) return &o;
    }
    // Destroyed, and its Box2D index already taken by a new piece.
    if (!graveyardSorted) {
        std::sort(graveyard.begin(), graveyard.end(), Earlier);
        graveyardSorted = true;
    }
    const PieceOwner key{piece.index1, piece.generation};
    const auto it = std::lower_bound(graveyard.begin(), graveyard.end(), key, Earlier);
    if (it != graveyard.end() && it->index1 == piece.index1 &&
        it->pieceGeneration == piece.generation)
        return &*it;
    return nullptr;
}

void World::Impl::GatherEvents() {
    triggers.clear();
    collisions.clear();
    exits.clear();

    const b2BodyEvents moved = b2World_GetBodyEvents(world);
    moves.resize(static_cast<std::size_t>(moved.moveCount));
    for (int i = 0; i < moved.moveCount; ++i) {
        const b2BodyMoveEvent& e = moved.moveEvents[i];
        const auto slot =
            static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(e.userData) - 1);
        BodyMove& m = moves[static_cast<std::size_t>(i)];
        m.body = {slot + 1, world0,
                  slot < bodies.size() ? bodies[slot].generation : std::uint16_t{0}};
        m.position = ToGlm(e.transform.p);
        m.rotation = {e.transform.q.c, e.transform.q.s};
    }

    const b2ContactEvents contacts = b2World_GetContactEvents(world);
    for (int i = 0; i < contacts.beginCount; ++i) {
        const b2ContactBeginTouchEvent& e = contacts.beginEvents[i];
        const PieceOwner* a = OwnerOf(e.shapeIdA);
        const PieceOwner* b = OwnerOf(e.shapeIdB);
        if (!a || !b) continue;
        if (collisionPairs.Get(UnorderedKey(Side(*a), Side(*b))).count++ > 0) continue;
        collisions.push_back(
            {IdOf(a->slot, a->generation), IdOf(b->slot, b->generation), a->userData, b->userData});
        if (b2Contact_IsValid(e.contactId)) PlaceContact(e, collisions.back());
    }
    for (int i = 0; i < contacts.endCount; ++i) {
        const b2ContactEndTouchEvent& e = contacts.endEvents[i];
        const PieceOwner* a = OwnerOf(e.shapeIdA);
        const PieceOwner* b = OwnerOf(e.shapeIdB);
        if (!a || !b) continue;
        const std::uint64_t key = UnorderedKey(Side(*a), Side(*b));
        PairCounter::Pair* pair = collisionPairs.Find(key);
        if (pair && --pair->count <= 0) collisionPairs.RemoveIfIdle(key);
    }
    graveyard.clear();  // every event naming those pieces has been read
    graveyardSorted = true;

    // Enters, then the exits of destroy calls since the last step, then this step's exits.
    const auto start = std::chrono::steady_clock::now();
    UpdateTriggers();
    triggerPassMs =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    triggers.insert(triggers.end(), pendingExits.begin(), pendingExits.end());
    pendingExits.clear();
    triggers.insert(triggers.end(), exits.begin(), exits.end());
}

}  // namespace engine::physics2d
