#pragma once
// Inside of World: slot tables behind the ids, the Box2D world, and the contact listener and
// filter that gather events while Box2D is locked.
#include <array>
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics2d/PairCounter.h"
#include "platform/physics2d/Physics2D.h"

namespace engine::physics2d {

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

enum class ShapeKind : std::uint8_t { Circle, Box, Polygon, EdgeChain };

struct BodyRecord {
    b2Body* body = nullptr;  // null while the slot is free
    std::uint32_t generation = 1;
    std::uint64_t userData = 0;
    std::vector<std::uint32_t> shapes;  // slots of the shapes on this body
    float restingFor = 0.0f;            // s slower than the resting speed (RestingBodies.cpp)
};

struct ShapeRecord {
    bool alive = false;
    std::uint32_t generation = 1;
    std::uint32_t body = kNoSlot;
    ShapeKind kind = ShapeKind::Circle;
    bool enabled = true;
    bool sensor = false;
    bool contactEvents = true;
    bool multiPiece = false;  // may touch one other shape through several Box2D contacts
    std::uint8_t layer = 0;
    std::uint64_t userData = 0;
    float friction = 0.6f, restitution = 0.0f, density = 1.0f;
    std::vector<b2Fixture*> fixtures;
    std::vector<glm::vec2> points;  // edge chains: the current polyline
    float unsyncedMotion = 0.0f;    // edge chains: movement since resting bodies were woken, m
    mutable std::uint32_t queryStamp = 0;  // last query that reported this shape
};

struct World::Impl final : b2ContactListener, b2ContactFilter {
    explicit Impl(const WorldDef& def);

    // Contact gathering (ContactEvents.cpp); Box2D calls these inside Step and inside
    // destroy and disable calls.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    /// After a step: closes the pair ends that no begin took back, drops cancelled exits.
    void SettlePairs();
    /// Sends bodies that stayed nearly still long enough to sleep (RestingBodies.cpp).
    void PutRestingBodiesToSleep(float dt);

    BodyRecord* Find(BodyId id);
    const BodyRecord* Find(BodyId id) const;
    ShapeRecord* Find(ShapeId id);
    const ShapeRecord* Find(ShapeId id) const;
    ShapeId IdOf(std::uint32_t shapeSlot) const;
    static std::uint32_t SlotOf(const b2Fixture* f) {
        return static_cast<std::uint32_t>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }
    /// False (and an assert in debug builds) while Box2D is inside a step.
    bool Unlocked() const;

    ShapeId AddShape(BodyRecord& body, std::uint32_t bodySlot, const ShapeDef& def, ShapeKind kind);
    b2Fixture* AddFixture(ShapeRecord& shape, std::uint32_t shapeSlot, const b2Shape& geometry);
    void FreeShapeSlot(std::uint32_t slot);
    /// Wakes the bodies in contact with body b (through shape slot `only` when given), also
    /// those whose bounds merely overlap, so that they react when b moves or goes away.
    void WakeContacts(b2Body* b, std::uint32_t only = kNoSlot);
    /// Wakes the dynamic bodies whose bounds overlap box.
    void WakeOverlapping(const b2AABB& box);
    b2AABB ShapeBounds(const ShapeRecord& shape) const;
    /// Makes Box2D check the shape's contacts against the filter again; new pairs are found
    /// at once, so that enters come after the very next step.
    void Refilter(ShapeRecord& shape);

    // Box2D points at this listener and filter; it calls neither while it is destroyed.
    b2World world;
    int velocityIterations;
    int positionIterations;
    float fixedDt;
    int maxStepsPerFrame;
    double accumulator = 0.0;

    std::vector<BodyRecord> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::vector<ShapeRecord> shapes;
    std::vector<std::uint32_t> freeShapes;
    int liveShapes = 0;
    std::array<std::uint32_t, kLayerCount> layerMasks;
    PairCounter pairs;
    mutable std::uint32_t queryStamp = 0;

    // Gathered since the last step ended (destroy and disable calls between steps add here
    // too); published by swapping with the delivered arrays after each step.
    std::vector<TriggerEvent> pendingTriggers, triggers;
    std::vector<CollisionEvent> pendingCollisions, collisions;
    std::vector<std::uint64_t> endedInStep;        // multi-piece pairs that ended this step
    std::vector<std::uint32_t> cancelledTriggers;  // pendingTriggers indices taken back
    std::vector<std::uint32_t> scratchSlots;
    std::vector<b2Vec2> scratchVertices;
};

inline b2Vec2 ToB2(glm::vec2 v) {
    return {v.x, v.y};
}
inline glm::vec2 ToGlm(const b2Vec2& v) {
    return {v.x, v.y};
}

}  // namespace engine::physics2d
