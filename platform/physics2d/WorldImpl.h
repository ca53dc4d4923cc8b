#pragma once
// Inside of World: slot tables behind the ids, the Box2D world, the worker pool, and the
// bookkeeping that turns Box2D's per-piece event arrays into one event per pair of shapes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics2d/InlineVector.h"
#include "platform/physics2d/PairCounter.h"
#include "platform/physics2d/Physics2D.h"

namespace engine::physics2d {

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
/// Box2D's B2_LINEAR_SLOP (an internal constant of its build): the contact tolerance, m.
inline constexpr float kLinearSlop = 0.005f;
/// How far a touching pair may move before Box2D computes its contact again, m.
inline constexpr float kContactRecycleDistance = kLinearSlop;
/// Filter bit that every enabled shape accepts and no shape carries as a category: queries
/// ask with it, so they find enabled shapes whatever layers those collide with.
inline constexpr std::uint64_t kQueryBit = std::uint64_t{1} << 63;

enum class ShapeKind : std::uint8_t { Circle, Box, Polygon, EdgeChain };

/// A trigger a shape is inside, as reported (its enter went out, its exit has not).
struct TriggerLink {
    std::uint32_t slot = kNoSlot;
    std::uint16_t generation = 0;
    std::uint64_t userData = 0;
};

struct BodyRecord {
    b2BodyId body = b2_nullBodyId;  // null while the slot is free
    std::uint16_t generation = 0;   // starts at the world's first generation
    std::uint64_t userData = 0;
    InlineVector<std::uint32_t, 1> shapes;  // slots of the shapes on this body
    // As Box2D has them, kept here for the trigger pass, which reads them for every awake body.
    b2BodyType type = b2_staticBody;
    bool enabled = true;
};

/// A ShapeId is one or more Box2D shapes ("pieces"): polygon parts, edge segments.
struct ShapeRecord {
    bool alive = false;
    std::uint16_t generation = 0;  // starts at the world's first generation
    std::uint32_t body = kNoSlot;
    ShapeKind kind = ShapeKind::Circle;
    bool enabled = true;
    bool sensor = false;
    bool contactEvents = true;
    std::uint8_t layer = 0;
    std::uint64_t userData = 0;
    float friction = 0.6f, restitution = 0.0f, density = 1.0f;
    InlineVector<b2ShapeId, 1> pieces;  // edge chains: one a segment, null where it has no length
    b2Circle circle{};                  // circles: the body-local circle
    std::vector<glm::vec2> points;      // edge chains: the current polyline
    std::vector<glm::vec2> synced;      // edge chains: the points Box2D's segments have
    mutable std::uint32_t queryStamp = 0;  // last query that reported this shape

    // Triggers (Triggers.cpp).
    InlineVector<TriggerLink, 2> inside;  // the triggers this shape is inside
    std::uint32_t triggerStamp = 0;       // last trigger pass that checked this shape
    // Circles: where the last full check found the centre, and how far it may move from
    // there before any trigger can change (valid while no sensor moved: sensorEpoch).
    b2Pos triggerAt{0.0f, 0.0f};
    float triggerSlack = 0.0f;
    std::uint32_t triggerEpoch = 0;
    bool triggerTouched = false;  // changed by the game since the last pass: check in full
    // Sensors only: place in Impl::sensors, and what the last pass knew of them.
    std::int32_t sensorIndex = -1;
    bool sensorChanged = false;  // created, switched, refiltered or reshaped since
    bool sensorActive = false;   // enabled, body enabled
    bool sensorDynamic = false;  // on a dynamic body
    b2WorldTransform sensorXf = b2WorldTransform_identity;
    b2AABB sensorBounds{};
    std::vector<b2Polygon> sensorPolygons;  // local geometry of polygon pieces
    std::vector<b2ShapeType> sensorTypes;   // of each piece
};

/// Which ShapeId a Box2D shape belongs to. Kept for destroyed pieces until the events of the
/// next step (which still name them) are read.
struct PieceOwner {
    std::int32_t index1 = 0;  // the Box2D shape id's index and generation
    std::uint16_t pieceGeneration = 0;
    std::uint32_t slot = kNoSlot;
    std::uint16_t generation = 0;  // the ShapeId's
    std::uint64_t userData = 0;
};

struct World::Impl {
    explicit Impl(const WorldDef& def);
    ~Impl();

    BodyRecord* Find(BodyId id);
    const BodyRecord* Find(BodyId id) const;
    ShapeRecord* Find(ShapeId id);
    const ShapeRecord* Find(ShapeId id) const;
    ShapeId IdOf(std::uint32_t shapeSlot) const;
    /// The id of shape slot `shapeSlot` at `generation` (that of a link or owner, maybe gone).
    ShapeId IdOf(std::uint32_t shapeSlot, std::uint16_t generation) const {
        return {shapeSlot + 1, world0, generation};
    }
    BodyId BodyIdOf(std::uint32_t bodySlot) const {
        return {bodySlot + 1, world0, bodies[bodySlot].generation};
    }
    /// Moves a freed slot's generation on, so that the ids of its last body or shape go stale.
    void Retire(std::uint16_t& generation) {
        ++generation;
        generationSpan =
            std::max(generationSpan, static_cast<std::uint16_t>(generation - firstGeneration));
    }

    // Shapes (Shapes.cpp).
    ShapeId AddShape(BodyRecord& body, std::uint32_t bodySlot, const ShapeDef& def, ShapeKind kind);
    b2ShapeDef PieceDef(const ShapeRecord& shape) const;
    b2Filter FilterOf(const ShapeRecord& shape) const;
    /// Records a new piece (or a null placeholder) of the shape in slot `slot`.
    void AddPiece(ShapeRecord& shape, std::uint32_t slot, b2ShapeId piece);
    void RecordOwner(const ShapeRecord& shape, std::uint32_t slot, b2ShapeId piece);
    /// Destroys a piece; its owner stays known until the next step's events are read.
    void DestroyPiece(b2ShapeId piece);
    void FreeShapeSlot(std::uint32_t slot);
    /// Works out a moving body's mass from its shapes again; a dynamic body without mass (no
    /// area, density 0) gets 1 kg, as documented.
    void UpdateMass(b2BodyId body);
    /// True when Box2D steps the body: live, enabled and moving (awake or asleep).
    static bool Stepped(const BodyRecord& r) {
        return B2_IS_NON_NULL(r.body) && r.enabled && r.type != b2_staticBody;
    }
    /// Wakes the bodies touching body b (through shape slot `only` when given).
    void WakeContacts(b2BodyId b, std::uint32_t only = kNoSlot);
    /// Wakes the dynamic bodies whose bounds overlap box.
    void WakeOverlapping(const b2AABB& box);
    /// Exact world bounds of the shape (Box2D's own bounds carry a margin).
    b2AABB ShapeBounds(const ShapeRecord& shape) const;
    /// The same with its body at transform xf.
    b2AABB ShapeBoundsAt(const ShapeRecord& shape, b2WorldTransform xf) const;
    /// Applies the shape's layer and switch to its pieces.
    void Refilter(ShapeRecord& shape);

    // Edge chains (EdgeChains.cpp).
    void BuildSegments(ShapeRecord& shape, std::uint32_t slot);
    void DestroyPieces(ShapeRecord& shape);

    /// Room for that many more bodies and shapes in the tables and step lists (Reserve.cpp).
    void ReserveSlots(std::size_t bodyCount, std::size_t shapeCount);

    /// Moves dynamic bodies created since the last step a millimetre aside where they sit
    /// right inside another (Bodies.cpp).
    void PartCoincidentBodies();

    // Events (Events.cpp): after each Box2D step, one event per pair of shapes.
    void GatherEvents();
    /// The owner of a Box2D shape named by an event, or null if unknown.
    const PieceOwner* OwnerOf(b2ShapeId piece);

    // Triggers (Triggers.cpp): which shapes are inside which sensors, kept by the engine.
    /// Registers a new shape: a sensor joins the sensor list; either way it is checked.
    void AddToTriggers(std::uint32_t slot);
    /// Before a shape goes: its enters and the enters of everything inside it (if a sensor)
    /// exit after the next step.
    void RemoveFromTriggers(std::uint32_t slot);
    /// The shape is checked again in the next pass (moved, switched, refiltered, reshaped).
    void TouchTriggers(std::uint32_t slot);
    /// Every shape of the body is checked again in the next pass.
    void TouchTriggers(const BodyRecord& body);
    /// After a step: enters into `triggers`, exits into `exits`.
    void UpdateTriggers();
    /// Compares one shape's triggers now with those it was inside; xf: its body's transform
    /// when known (Box2D's move event), else asked of Box2D.
    void CheckTriggers(std::uint32_t slot, const b2WorldTransform* xf = nullptr);
    /// True when shape v (its body at vxf) overlaps sensor s (as the last pass placed it).
    /// For a circle also lowers *slack to how far it may move before that can change.
    bool Inside(const ShapeRecord& v, b2WorldTransform vxf, const ShapeRecord& s,
                float* slack) const;

    b2WorldId world = b2_nullWorldId;
    // Its place in the table of live worlds (WorldTable.cpp), and the generations its slots
    // took there: from firstGeneration on, at most generationSpan further. The next world in
    // that place starts past them, so that no id of this one reaches its bodies or shapes.
    std::uint16_t world0 = 0;
    std::uint16_t firstGeneration = 0;
    std::uint16_t generationSpan = 0;
    int workers = 1;
    int subSteps = 4;
    float fixedDt;
    int maxStepsPerFrame;
    double accumulator = 0.0;

    std::vector<BodyRecord> bodies;
    std::vector<BodyId> newBodies;   // dynamic bodies created since the last step
    std::uint32_t tippedBodies = 0;  // new bodies moved aside so far (PartCoincidentBodies)
    std::vector<std::uint32_t> freeBodies;
    int liveBodies = 0;
    int steppedBodies = 0;  // live, enabled and not static: kept by Stepped() at every change
    std::vector<ShapeRecord> shapes;
    std::vector<std::uint32_t> freeShapes;
    int liveShapes = 0;
    std::array<std::uint32_t, kLayerCount> layerMasks;
    mutable std::uint32_t queryStamp = 0;

    // Box2D shape index - 1 -> owner; and pieces destroyed since the last step, sorted on
    // demand (a reused index no longer names them in `owners`).
    std::vector<PieceOwner> owners;
    std::vector<PieceOwner> graveyard;
    bool graveyardSorted = true;

    // Box2D pieces touching per pair of ShapeIds: a pair begins with its first piece and
    // ends with its last.
    PairCounter collisionPairs;

    std::vector<std::uint32_t> sensors;      // slots of live sensor shapes
    std::vector<std::uint32_t> touched;      // shapes to check in the next trigger pass
    std::vector<TriggerEvent> pendingExits;  // from destroy calls, out after the next step
    std::uint32_t triggerStamp = 0;
    float triggerPassMs = 0.0f;     // the last pass's wall time, for the benchmarks
    std::uint32_t sensorEpoch = 1;  // bumped whenever a sensor appears, goes, moves or changes
    std::vector<b2AABB> movedSensorAreas;  // scratch: where moved sensors were and are
    std::vector<std::uint32_t> scratchSlots;

    // The last step's events.
    std::vector<TriggerEvent> triggers;
    std::vector<CollisionEvent> collisions;
    std::vector<BodyMove> moves;
    std::vector<TriggerEvent> exits;  // scratch: exits go after the enters
    std::vector<b2ContactData> scratchContacts;
    std::vector<b2Vec2> scratchVertices;
    std::vector<char> scratchMoved;
};

inline b2Vec2 ToB2(glm::vec2 v) {
    return {v.x, v.y};
}
inline glm::vec2 ToGlm(b2Vec2 v) {
    return {v.x, v.y};
}
/// A rotation from an angle with the standard library's cosine and sine, so that the angle
/// read back (GetAngle) is the one set. Box2D's own b2MakeRot approximates them.
b2Rot RotOf(float angle);
float AngleOf(b2Rot q);

}  // namespace engine::physics2d
