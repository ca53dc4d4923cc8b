#pragma once
// 2D physics: bodies, shapes, triggers and contact events on Box2D v3.1 (its C API), stepped
// on worker threads.
//
// The WorldDef defaults are the game's settings; docs/physics-tuning.md has the figures.
//
// Usage: create a World, create bodies and attach shapes to them, call Advance(frameDt)
// once a frame (or Step(dt) for one fixed step) and read TriggerEvents() and
// CollisionEvents() after every step. Box2D reports what happened in a step as event arrays
// once the step is over; the World turns them into its own events, so whoever reads them may
// then create, destroy, enable and disable bodies and shapes freely.
//
// Units: metres, kilograms, seconds, radians. Ids are small handles that know their world
// (World::Of); a null or stale id (its body, shape or world was destroyed, or it is another
// world's) is ignored by every function, and getters then return zero. A generation is 16
// bits: an id comes back to life only after its slot was reused 65536 times.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::physics2d {

/// Handle of a body. Zero-initialised means none.
struct BodyId {
    std::uint32_t index1 = 0;  // slot + 1, so that zero is none
    std::uint16_t world0 = 0;  // the world's place among the live worlds
    std::uint16_t generation = 0;
    bool IsNull() const { return index1 == 0; }
    friend bool operator==(BodyId, BodyId) = default;
};

/// Handle of a shape. Zero-initialised means none.
struct ShapeId {
    std::uint32_t index1 = 0;
    std::uint16_t world0 = 0;
    std::uint16_t generation = 0;
    bool IsNull() const { return index1 == 0; }
    friend bool operator==(ShapeId, ShapeId) = default;
};

// Two words, as Box2D's: ids are copied into every event and move record.
static_assert(sizeof(BodyId) == 8 && sizeof(ShapeId) == 8);

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
/// Most vertices of one convex polygon piece (Box2D's B2_MAX_POLYGON_VERTICES).
inline constexpr int kMaxPolygonVertices = 8;

struct WorldDef {
    glm::vec2 gravity{0.0f, -9.81f};  // m/s^2
    float fixedDt = 1.0f / 60.0f;     // s, the step Advance() runs
    int maxStepsPerFrame = 4;         // Advance() drops the backlog beyond this
    int subSteps = 4;                 // solver substeps a step (docs/physics-tuning.md)
    float pushSpeed = 1.0f;           // m/s, the fastest overlapping shapes are pushed apart
    bool allowSleeping = true;
    bool continuous = true;  // time of impact of fast bodies against static shapes
    /// Threads that step the world, the calling one included (1: no worker threads; the
    /// browser build runs at most the workers it was built for). At most kMaxWorkers.
    int workers = 1;
};

/// Most threads one world steps on.
inline constexpr int kMaxWorkers = 16;
/// Most worlds alive at once in a process: as many as Box2D makes (B2_MAX_WORLDS).
inline constexpr int kMaxWorlds = 128;
/// The default worker count: the machine's cores, at most 4 (v3 scales ~1.9x at 2 and
/// ~3.6x at 4 threads; more cores than that mostly spin).
int DefaultWorkers();

enum class BodyType : std::uint8_t { Static, Kinematic, Dynamic };

struct BodyDef {
    BodyType type = BodyType::Static;
    glm::vec2 position{0.0f};        // m
    float angle = 0.0f;              // rad
    glm::vec2 linearVelocity{0.0f};  // m/s
    float angularVelocity = 0.0f;    // rad/s
    float linearDamping = 0.0f;      // 1/s
    float angularDamping = 0.0f;     // 1/s
    float gravityScale = 1.0f;
    bool fixedRotation = false;
    bool bullet = false;  // time of impact also against dynamic and kinematic bodies
    bool enabled = true;
    bool awake = true;
    bool allowSleep = true;
    std::uint64_t userData = 0;
};

struct ShapeDef {
    float friction = 0.6f;
    float restitution = 0.0f;
    float density = 1.0f;   // kg/m^2
    bool isSensor = false;  // a trigger: reports overlaps, never pushes
    bool enabled = true;
    /// Collision-begin events for contacts of this shape (either shape asking is enough).
    bool enableContactEvents = true;
    std::uint8_t layer = 0;  // 0..31, see SetLayersCollide
    std::uint64_t userData = 0;
};

struct Circle {
    glm::vec2 center{0.0f};  // m, body-local
    float radius = 0.5f;     // m
};

struct Box {
    glm::vec2 halfExtents{0.5f};  // m
    glm::vec2 center{0.0f};       // m, body-local
    float angle = 0.0f;           // rad, body-local
};

/// How CreatePolygon fitted an outline into convex pieces.
enum class PolygonFit : std::uint8_t {
    Convex,      // already convex; split only when it has more than 8 vertices
    Decomposed,  // concave: ear-clipped and merged into convex pieces
    Hull,        // the outline crosses or touches itself: replaced by its convex hull
    Degenerate,  // fewer than 3 distinct points or no area: no shape was made
};

struct PolygonResult {
    ShapeId shape;  // null when Degenerate
    PolygonFit fit = PolygonFit::Degenerate;
    int pieces = 0;  // convex pieces made
};

struct AABB {
    glm::vec2 lower{0.0f};  // m
    glm::vec2 upper{0.0f};  // m
};

enum class TriggerPhase : std::uint8_t { Enter, Exit };

/// A shape began or stopped overlapping a sensor. User data are copied, so they stay
/// readable when a shape was destroyed (destroying or disabling an overlapping shape exits).
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    ShapeId sensor;
    ShapeId other;
    std::uint64_t sensorUserData = 0;
    std::uint64_t otherUserData = 0;
};

/// Two solid shapes began touching. One event per pair of shapes, however many contact
/// pieces (polygon parts, edge segments) touch.
struct CollisionEvent {
    ShapeId shapeA;
    ShapeId shapeB;
    std::uint64_t userDataA = 0;
    std::uint64_t userDataB = 0;
    glm::vec2 point{0.0f};   // m, world, centre of the contact points
    glm::vec2 normal{0.0f};  // unit, world, from A to B
};

/// A body the last step moved: every awake dynamic and kinematic body, each once.
struct BodyMove {
    BodyId body;
    glm::vec2 position{0.0f};        // m
    glm::vec2 rotation{1.0f, 0.0f};  // cosine and sine of the angle
};

struct WorldStats {
    int bodies = 0;
    int awakeBodies = 0;
    int steppedBodies = 0;  // enabled dynamic and kinematic bodies, awake or asleep
    int shapes = 0;
    int contacts = 0;            // Box2D contacts (pairs with overlapping bounds), touching or not
    float triggerPassMs = 0.0f;  // wall time of the last step's trigger pass
};

class World {
  public:
    /// Throws std::length_error when kMaxWorlds worlds are alive already.
    explicit World(const WorldDef& def = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world an id was made in; null for a null id or once that world is gone.
    static World* Of(BodyId body);
    static World* Of(ShapeId shape);

    /// Makes room ahead for `bodies` more bodies and `shapes` more shapes, so that creating
    /// them in play allocates nothing. Call it where copies are made ahead (a pool's
    /// preload), not in a running frame.
    void Reserve(int bodies, int shapes);

    // --- Simulation -----------------------------------------------------------------
    /// Runs one step of dt s (> 0; nothing happens otherwise) and publishes its events,
    /// including the ends that destroy and disable calls since the previous step caused.
    void Step(float dt);
    /// Adds frameDt s of game time and runs the fixed steps now due, calling afterStep()
    /// after each; returns how many ran (0..maxStepsPerFrame).
    template <class AfterStep>
    int Advance(float frameDt, AfterStep&& afterStep) {
        const int steps = TakeDueSteps(frameDt);
        for (int i = 0; i < steps; ++i) {
            Step(FixedDt());
            afterStep();
        }
        return steps;
    }
    /// Advance() without a per-step callback; returns the steps run.
    int Advance(float frameDt) {
        return Advance(frameDt, [] {});
    }
    /// Adds frameDt s to the accumulator and takes out the whole steps due (capped; the
    /// rest of a capped backlog is dropped); returns their count.
    int TakeDueSteps(float frameDt);
    /// Time in the accumulator not yet stepped, s (0 <= t < fixedDt).
    float AccumulatedTime() const;
    /// Fixed step of Advance(), s.
    float FixedDt() const;
    /// Sets the fixed step of Advance(), s (> 0).
    void SetFixedDt(float dt);
    /// Caps the steps one Advance() may run (>= 1).
    void SetMaxStepsPerFrame(int steps);
    /// Sets the solver substeps of every later step (>= 1).
    void SetSubSteps(int subSteps);
    /// Solver substeps a step.
    int SubSteps() const;
    /// Threads stepping the world (WorldDef::workers, as far as the platform has them).
    int Workers() const;
    /// Sets gravity, m/s^2.
    void SetGravity(glm::vec2 gravity);
    /// Gravity, m/s^2.
    glm::vec2 GetGravity() const;
    /// Lets resting bodies sleep (they wake when touched, pushed or moved); a group of
    /// touching bodies all slower than 0.05 m/s for 0.5 s sleeps.
    void SetAllowSleeping(bool allow);
    /// Switches time of impact of fast bodies against static shapes (on by default;
    /// docs/physics-tuning.md says why).
    void SetContinuous(bool continuous);
    /// Says whether shapes on layers a and b (0..31) touch; all pairs do at first.
    void SetLayersCollide(int a, int b, bool collide);
    /// True when shapes on layers a and b touch.
    bool LayersCollide(int a, int b) const;

    // --- Events, valid until the next step --------------------------------------------
    /// Trigger enters and then exits of the last step, each in Box2D's (deterministic) order.
    const std::vector<TriggerEvent>& TriggerEvents() const;
    /// Collision begins of the last step, in Box2D's (deterministic) order.
    const std::vector<CollisionEvent>& CollisionEvents() const;
    /// The bodies the last step moved, with where it left them (not moves by SetTransform).
    std::span<const BodyMove> MovedBodies() const;

    // --- Bodies -------------------------------------------------------------------------
    /// Creates a body.
    [[nodiscard]] BodyId CreateBody(const BodyDef& def);
    /// Destroys a body with its shapes; their trigger overlaps exit after the next step.
    void DestroyBody(BodyId body);
    /// True while the body exists.
    bool IsValid(BodyId body) const;
    /// Body type.
    BodyType GetType(BodyId body) const;
    /// Changes the body type.
    void SetType(BodyId body, BodyType type);
    /// Teleports the body to position m, angle rad (for sync from the scene); wakes it.
    void SetTransform(BodyId body, glm::vec2 position, float angle);
    /// Position of the body origin, m.
    glm::vec2 GetPosition(BodyId body) const;
    /// Angle, rad.
    float GetAngle(BodyId body) const;
    /// Sets linear velocity, m/s.
    void SetLinearVelocity(BodyId body, glm::vec2 velocity);
    /// Linear velocity, m/s.
    glm::vec2 GetLinearVelocity(BodyId body) const;
    /// Sets angular velocity, rad/s.
    void SetAngularVelocity(BodyId body, float omega);
    /// Angular velocity, rad/s.
    float GetAngularVelocity(BodyId body) const;
    /// Adds a force at the centre of mass, N, acting over the next step only; wakes it.
    void ApplyForce(BodyId body, glm::vec2 force);
    /// Changes velocity at once by impulse / mass; impulse in N*s; wakes it.
    void ApplyLinearImpulse(BodyId body, glm::vec2 impulse);
    /// Mass, kg (from the shapes' density; 1 for a dynamic body without area).
    float GetMass(BodyId body) const;
    /// Sets the gravity scale (1 = full gravity).
    void SetGravityScale(BodyId body, float scale);
    /// Gravity scale.
    float GetGravityScale(BodyId body) const;
    /// Sets linear and angular damping, 1/s.
    void SetDamping(BodyId body, float linear, float angular);
    /// Locks or frees rotation.
    void SetFixedRotation(BodyId body, bool fixed);
    /// Marks a fast body for time of impact against dynamic bodies too.
    void SetBullet(BodyId body, bool bullet);
    /// Takes the body out of the simulation (no contacts; exits follow) or back; it keeps
    /// its position and velocity.
    void SetEnabled(BodyId body, bool enabled);
    /// True while the body takes part in the simulation.
    bool IsEnabled(BodyId body) const;
    /// Wakes the body or puts it to sleep.
    void SetAwake(BodyId body, bool awake);
    /// True while the body is simulated (not sleeping).
    bool IsAwake(BodyId body) const;
    /// Sets the body's user data.
    void SetUserData(BodyId body, std::uint64_t data);
    /// The body's user data.
    std::uint64_t GetUserData(BodyId body) const;

    // --- Shapes (an invalid body or size gives a null id) --------------------------------
    /// Attaches a circle.
    ShapeId CreateCircle(BodyId body, const ShapeDef& def, const Circle& circle);
    /// Attaches a box.
    ShapeId CreateBox(BodyId body, const ShapeDef& def, const Box& box);
    /// Attaches a closed outline of body-local points, m, cut into convex pieces as needed.
    PolygonResult CreatePolygon(BodyId body, const ShapeDef& def,
                                std::span<const glm::vec2> outline);
    /// Attaches an open, two-sided polyline of 2+ body-local points, m (a Box2D segment for
    /// each pair of points; a pair closer than 5 mm gets none).
    ShapeId CreateEdgeChain(BodyId body, const ShapeDef& def, std::span<const glm::vec2> points);
    /// Replaces an edge chain's points (2+, m). The same count reshapes the segments in place,
    /// those whose points moved 5 mm or more since they last were (what rests on them wakes;
    /// their contacts go on without new begins); another count makes new segments. False if
    /// the shape is no edge chain or the points are too few.
    bool SetEdgePoints(ShapeId shape, std::span<const glm::vec2> points);
    /// Current points of an edge chain, m, body-local (empty for other shapes).
    std::span<const glm::vec2> GetEdgePoints(ShapeId shape) const;
    /// Destroys a shape; its trigger overlaps exit after the next step.
    void DestroyShape(ShapeId shape);
    /// True while the shape exists.
    bool IsValid(ShapeId shape) const;
    /// The body the shape is attached to.
    BodyId GetBody(ShapeId shape) const;
    /// Switches the shape off (no contacts; exits after the next step) or on again.
    void SetEnabled(ShapeId shape, bool enabled);
    /// True while the shape is switched on (its body may still be disabled).
    bool IsEnabled(ShapeId shape) const;
    /// True for a sensor shape.
    bool IsSensor(ShapeId shape) const;
    /// Moves the shape to layer 0..31.
    void SetLayer(ShapeId shape, int layer);
    /// The shape's layer.
    int GetLayer(ShapeId shape) const;
    /// Sets friction (>= 0) for new contacts.
    void SetFriction(ShapeId shape, float friction);
    /// Sets restitution (0 = no bounce) for new contacts.
    void SetRestitution(ShapeId shape, float restitution);
    /// Sets density, kg/m^2, and updates the body's mass.
    void SetDensity(ShapeId shape, float density);
    /// Sets the shape's user data.
    void SetUserData(ShapeId shape, std::uint64_t data);
    /// The shape's user data.
    std::uint64_t GetUserData(ShapeId shape) const;

    // --- Queries --------------------------------------------------------------------
    /// World bounds of the shape, m.
    AABB GetAABB(ShapeId shape) const;
    /// True when the world point, m, lies inside the shape (edges have no inside).
    bool TestPoint(ShapeId shape, glm::vec2 point) const;
    /// An enabled shape on one of the layers in layerMask containing the point, m; or null.
    ShapeId OverlapPoint(glm::vec2 point, std::uint32_t layerMask = kAllLayers) const;
    /// Fills out with the enabled shapes on layerMask whose bounds overlap box; returns count.
    int OverlapAABB(const AABB& box, std::vector<ShapeId>& out,
                    std::uint32_t layerMask = kAllLayers) const;
    /// Counts of bodies, awake and stepped bodies, shapes and contacts.
    WorldStats Stats() const;

    struct Impl;

  private:
    static std::unique_ptr<Impl> Enter(World& world, const WorldDef& def);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics2d
