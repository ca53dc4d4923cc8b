#pragma once
// 2D physics: bodies, shapes, triggers and contact events on Box2D 2.4.1.
//
// TUNING: the WorldDef defaults are the game's settings, measured with bench/physics2d
// (Release, Box2D 2.4.1, one core of the shared build machine; medians of 3 runs, ms a step;
// droplet radius 0.22 m as in Prefabs/Droplet, pile = settled container, stream = pile fed
// by a spout at 120 droplets/s):
//   velocityIterations 8, positionIterations 3: other counts buy little and pack worse.
//     1000 droplets, continuous on:  8/3 pile 1.67 stream 2.36 | 6/2 1.47 2.26 | 4/2 1.48 2.60
//     deepest overlap in the pile (radii): 8/3 0.09, 6/2 0.10, 4/2 0.20
//   continuous on (time of impact against static and kinematic shapes): droplets reach
//     ~21 m/s falling from the spout to a second stage, 1.6 radii a step. Without it a bare
//     bar lets 51 of 1000 such droplets through (Tunnel r_mm:220 drop_r:100), none at 60
//     radii (13 m/s); with it none. It costs 10-30 %:
//     1000 droplets: pile 1.52 -> 1.67, stream 1.81 -> 2.36; 3000: pile 6.26 -> 7.46,
//     stream 6.23 -> 7.38 (limit of a level: fewer than 1000 alive).
//     tests/play/TunnelTest keeps fast droplets in a container at these settings.
//   allowSleeping on: resting piles leave the solver and the time-of-impact pass.
//   Stress level (bench/frame, 3,000 droplets in an 80 m container, 240 frames from the
//   moment the last droplet appears: ~80 frames of the stream landing, then the pile
//   settling; medians of the frame, ms, A/B in consecutive runs, shared machine):
//     - tried and dropped: time of impact only where a body can tunnel (skip the pass on
//       steps where no awake body moves half its radius, and switch off slow bodies'
//       static contacts for the pass from PostSolve): 13.7 / 14.7 -> 12.4 / 12.2 and
//       13.9 / 13.1 -> 12.1 / 11.4, but a two-stage level then never won (each half alone
//       breaks tests/play TwoStageLevelTest) - cause not found yet.
//     - resting bodies sleep (RestingBodies.cpp): slower than 0.05 m/s for 0.5 s. Without it
//       the settled pile never slept (3,000 awake after 15 s); with it it sleeps ~2 s after
//       the stream ends: 10.96 / 10.53 -> 10.20 / 9.75 over 240 frames (the window is
//       mostly stream); over 600 frames 3.97 (bare Box2D, continuous and sleep as Box2D
//       has them, 9.83).
//     A stream landing on the pile keeps the whole pile one awake island (Box2D 2.4 wakes
//     whatever touches an awake body): those frames still cost 10-14 ms at 3,000.
//     - bare Box2D on that window (one run each, one session; perf: Box2D's SolveTOI
//       rescans all ~20,000 contacts once per impact it handles, 37 % of the step, the
//       contact pass 13 %, the solver ~15 %): continuous on 8/3 10.9 ms, off 8/3 9.1,
//       off 4/2 8.1. Even without the impact pass an awake pile of 3,000 costs twice the
//       4 ms a frame may have, so the settings above stay.
//     - tried and dropped: freezing resting droplets into static bodies (slower than
//       0.05-0.2 m/s for 0.5 s): 40-47 ms. Changing a body's type rebuilds its contacts and
//       every droplet touching a frozen one becomes an impact pair against a static body;
//       with continuous off as well 8.3 ms (kinematic 8.7): while the stream lands most of
//       the pile moves faster than 5 cm/s, so little of it ever freezes.
//   Adapter against bare Box2D on the same scene: ratio 0.95-1.01 (Overhead), and
//   replacing a bar's 21 points in place costs 3 us a frame against 17 us for a rebuild,
//   with 1.4 collision begins a frame instead of 21 (EdgePointsPerFrame).
//
// Usage: create a World, create bodies and attach shapes to them, call Advance(frameDt)
// once a frame (or Step(dt) for one fixed step) and read TriggerEvents() and
// CollisionEvents() after every step. Box2D locks its world during a step, so contacts are
// gathered while it runs and handed out after it: whoever reads the events may then create,
// destroy, enable and disable bodies and shapes freely.
//
// Units: metres, kilograms, seconds, radians. Ids are small handles; a null or stale id (its
// body or shape was destroyed) is ignored by every function, and getters then return zero.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::physics2d {

/// Handle of a body. Zero-initialised means none.
struct BodyId {
    std::uint32_t index1 = 0;  // slot + 1, so that zero is none
    std::uint32_t generation = 0;
    bool IsNull() const { return index1 == 0; }
    friend bool operator==(BodyId, BodyId) = default;
};

/// Handle of a shape. Zero-initialised means none.
struct ShapeId {
    std::uint32_t index1 = 0;
    std::uint32_t generation = 0;
    bool IsNull() const { return index1 == 0; }
    friend bool operator==(ShapeId, ShapeId) = default;
};

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
/// Most vertices of one convex polygon piece (Box2D's b2_maxPolygonVertices).
inline constexpr int kMaxPolygonVertices = 8;

struct WorldDef {
    glm::vec2 gravity{0.0f, -9.81f};  // m/s^2
    float fixedDt = 1.0f / 60.0f;     // s, the step Advance() runs
    int maxStepsPerFrame = 4;         // Advance() drops the backlog beyond this
    int velocityIterations = 8;
    int positionIterations = 3;
    bool allowSleeping = true;
    bool continuous = true;  // time of impact against static and kinematic shapes
};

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
    bool bullet = false;  // time of impact also against dynamic bodies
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

struct WorldStats {
    int bodies = 0;
    int awakeBodies = 0;
    int shapes = 0;
    int contacts = 0;  // Box2D contacts, touching or not
};

class World {
  public:
    explicit World(const WorldDef& def = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Simulation -----------------------------------------------------------------
    /// Runs one step of dt s and publishes the events gathered since the previous step.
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
    /// Sets the solver iterations of every later step.
    void SetIterations(int velocityIterations, int positionIterations);
    /// Sets gravity, m/s^2.
    void SetGravity(glm::vec2 gravity);
    /// Gravity, m/s^2.
    glm::vec2 GetGravity() const;
    /// Lets resting bodies sleep (they wake when touched, pushed or moved); a dynamic body
    /// slower than 0.05 m/s for 0.5 s counts as resting.
    void SetAllowSleeping(bool allow);
    /// Switches time of impact against static and kinematic shapes (see TUNING).
    void SetContinuous(bool continuous);
    /// Says whether shapes on layers a and b (0..31) touch; all pairs do at first.
    void SetLayersCollide(int a, int b, bool collide);
    /// True when shapes on layers a and b touch.
    bool LayersCollide(int a, int b) const;

    // --- Events, valid until the next step --------------------------------------------
    /// Trigger enters and exits of the last step, in contact order.
    const std::vector<TriggerEvent>& TriggerEvents() const;
    /// Collision begins of the last step, in contact order.
    const std::vector<CollisionEvent>& CollisionEvents() const;

    // --- Bodies -------------------------------------------------------------------------
    /// Creates a body; outside Step only (null id otherwise).
    BodyId CreateBody(const BodyDef& def);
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

    // --- Shapes (outside Step only; null id otherwise) ---------------------------------
    /// Attaches a circle.
    ShapeId CreateCircle(BodyId body, const ShapeDef& def, const Circle& circle);
    /// Attaches a box.
    ShapeId CreateBox(BodyId body, const ShapeDef& def, const Box& box);
    /// Attaches a closed outline of body-local points, m, cut into convex pieces as needed.
    PolygonResult CreatePolygon(BodyId body, const ShapeDef& def,
                                std::span<const glm::vec2> outline);
    /// Attaches an open, two-sided polyline of 2+ body-local points, m.
    ShapeId CreateEdgeChain(BodyId body, const ShapeDef& def, std::span<const glm::vec2> points);
    /// Replaces an edge chain's points (2+, m) in place; wakes what rests on it; false if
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
    /// Counts of bodies, awake bodies, shapes and contacts.
    WorldStats Stats() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics2d
