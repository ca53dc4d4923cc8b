#pragma once
// 3D rigid-body physics on Bullet: worlds, bodies and colliders addressed by small ids,
// created from plain definition structs. Units: metres, kilograms, seconds, radians.
//
// A world steps at a fixed rate; read collision-begin events after the step, never inside
// it, so handlers may create, destroy and switch things freely.
//
// A body owns any number of colliders; with several, Bullet sees one compound shape whose
// children keep their own layers. Disabling a body collider takes it out of that compound
// (the body keeps moving, its inertia follows the colliders left); disabling a static
// collider takes its collision object out of the world. Each collider has a layer 0..31;
// a per-world matrix says which layers collide. The centre of mass is the body's origin.
// Continuous collision sweeps bodies with one enabled collider (Bullet sweeps no compounds).
//
// Ids are checked: a stale id (its object destroyed) asserts in debug builds and is
// otherwise ignored (getters return zero values). Single-threaded, like the frame loop.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::physics3d {

// ---- Ids (zero-initialised ids are null) -----------------------------------------------

struct WorldId {
    std::uint16_t index1 = 0;
    std::uint16_t generation = 0;
    friend bool operator==(const WorldId&, const WorldId&) = default;
};
struct BodyId {
    std::uint32_t index1 = 0;
    std::uint16_t world0 = 0;
    std::uint16_t generation = 0;
    friend bool operator==(const BodyId&, const BodyId&) = default;
};
struct ColliderId {
    std::uint32_t index1 = 0;
    std::uint16_t world0 = 0;
    std::uint16_t generation = 0;
    friend bool operator==(const ColliderId&, const ColliderId&) = default;
};

/// True for a default-constructed (null) WorldId, BodyId or ColliderId.
template <class Id>
bool IsNull(Id id) {
    return id.index1 == 0;
}

// ---- Definitions -------------------------------------------------------------------------

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

struct WorldDef {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  ///< m/s^2
    float fixedStep = 1.0f / 60.0f;         ///< s, the step Advance() takes
    int maxStepsPerAdvance = 8;             ///< caps catch-up after a long frame
};

enum class CollisionMode {
    Discrete,    ///< collide at step ends only
    Continuous,  ///< sweep fast bodies so they do not pass through thin colliders
};

struct BodyDef {
    glm::vec3 position{0.0f};                    ///< m, world
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< world
    glm::vec3 linearVelocity{0.0f};              ///< m/s
    glm::vec3 angularVelocity{0.0f};             ///< rad/s, world axes
    float mass = 1.0f;                           ///< kg, > 0 (kept while kinematic)
    float linearDamping = 0.0f;                  ///< fraction of velocity lost per second, 0..1
    float angularDamping = 0.05f;                ///< same for spin
    bool kinematic = false;                      ///< moved by SetTransform, not by forces
    CollisionMode collisionMode = CollisionMode::Discrete;
    bool enabled = true;
    bool allowSleep = true;
    std::uint64_t userData = 0;
};

enum class ShapeType { Box, Sphere, Capsule };

struct ColliderDef {
    ShapeType shape = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};                       ///< m, box
    float radius = 0.5f;                               ///< m, sphere and capsule
    float height = 2.0f;                               ///< m, capsule end to end along local Y
    glm::vec3 offset{0.0f};                            ///< m, position in the owner's frame
    glm::quat offsetRotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< rotation in the owner's frame
    int layer = 0;                                     ///< 0..31
    bool enabled = true;
    std::uint64_t userData = 0;
};

struct RayHit {
    ColliderId collider;
    glm::vec3 point{0.0f};   ///< m, world
    glm::vec3 normal{0.0f};  ///< unit, world, facing the ray's origin side
    float distance = 0.0f;   ///< m from the origin
};

/// Two colliders started touching during the last Step (or Advance); A < B by id.
struct ContactBeginEvent {
    ColliderId colliderA;
    ColliderId colliderB;
    glm::vec3 point{0.0f};   ///< m, world, one contact point
    glm::vec3 normal{0.0f};  ///< unit, world, from B towards A
};

// ---- World -------------------------------------------------------------------------------

/// Creates an empty world.
[[nodiscard]] WorldId CreateWorld(const WorldDef& def = {});
/// Destroys a world with all its bodies and colliders.
void DestroyWorld(WorldId world);
/// True while the world exists.
bool IsValid(WorldId world);
/// Sets gravity in m/s^2; wakes every dynamic body so it takes effect at once.
void SetGravity(WorldId world, glm::vec3 gravity);
/// Gravity in m/s^2.
glm::vec3 GetGravity(WorldId world);
/// The step Advance() takes, in s.
float GetFixedStep(WorldId world);
/// Advances the simulation by exactly dt seconds (dt <= 0 does nothing).
void Step(WorldId world, float dt);
/// Adds frameDt seconds to the accumulator and runs the fixed steps now due; returns how many.
int Advance(WorldId world, float frameDt);
/// Collision-begin events of the last Step, or of all steps of the last Advance.
std::span<const ContactBeginEvent> GetContactBeginEvents(WorldId world);

// ---- Layers (per world; layer 0 is "Default"; all pairs collide until told otherwise) -----

/// Index of a named layer; a new name takes the next free index (-1 if none is free or empty).
int LayerFromName(WorldId world, std::string_view name);
/// Name of a layer, empty when unnamed.
std::string_view LayerName(WorldId world, int layer);
/// Lets two layers collide or not (symmetric).
void SetLayerCollision(WorldId world, int layerA, int layerB, bool collide);
/// True when colliders on the two layers collide.
bool GetLayerCollision(WorldId world, int layerA, int layerB);

// ---- Bodies ------------------------------------------------------------------------------

/// Creates a rigid body without colliders (it still falls: mass is its own).
[[nodiscard]] BodyId CreateBody(WorldId world, const BodyDef& def);
/// Destroys a body and its colliders.
void DestroyBody(BodyId body);
/// True while the body exists.
bool IsValid(BodyId body);
/// World position of the body's origin, in m.
glm::vec3 GetPosition(BodyId body);
/// World rotation.
glm::quat GetRotation(BodyId body);
/// Teleports a dynamic body; a kinematic one moves there by the next step, pushing as it goes.
void SetTransform(BodyId body, glm::vec3 position, glm::quat rotation);
/// Linear velocity in m/s.
glm::vec3 GetLinearVelocity(BodyId body);
/// Sets the linear velocity in m/s and wakes the body (kinematic: derived from its moves).
void SetLinearVelocity(BodyId body, glm::vec3 velocity);
/// Angular velocity in rad/s about world axes.
glm::vec3 GetAngularVelocity(BodyId body);
/// Sets the angular velocity in rad/s and wakes the body.
void SetAngularVelocity(BodyId body, glm::vec3 velocity);
/// Mass in kg.
float GetMass(BodyId body);
/// Sets the mass in kg (> 0); inertia is rescaled from the colliders.
void SetMass(BodyId body, float mass);
/// Sets linear and angular damping, fractions of velocity lost per second (0..1).
void SetDamping(BodyId body, float linear, float angular);
/// True when the body is kinematic.
bool IsKinematic(BodyId body);
/// Kinematic holds the body still; dynamic wakes it with its last kinematic move's velocity.
void SetKinematic(BodyId body, bool kinematic);
/// Current collision mode.
CollisionMode GetCollisionMode(BodyId body);
/// Continuous sweeps the body once a step moves it farther than its collider's inner radius.
void SetCollisionMode(BodyId body, CollisionMode mode);
/// True when the body takes part in the simulation.
bool IsEnabled(BodyId body);
/// A disabled body leaves the world with its colliders and keeps its state for re-enabling.
void SetEnabled(BodyId body, bool enabled);
/// True when the body is asleep (at rest long enough to stop simulating it).
bool IsSleeping(BodyId body);
/// User data.
std::uint64_t GetUserData(BodyId body);
/// Stores user data.
void SetUserData(BodyId body, std::uint64_t data);

// ---- Colliders ---------------------------------------------------------------------------

/// Adds a collider to a body, placed by def.offset in the body's frame.
ColliderId CreateCollider(BodyId body, const ColliderDef& def);
/// Creates a static collider owned by no body, at the owner pose (position in m) times def.offset.
ColliderId CreateStaticCollider(WorldId world, const ColliderDef& def, glm::vec3 position = {},
                                glm::quat rotation = {1.0f, 0.0f, 0.0f, 0.0f});
/// Destroys a collider.
void DestroyCollider(ColliderId collider);
/// True while the collider exists.
bool IsValid(ColliderId collider);
/// Moves a static collider's owner pose (position in m); ignored for body colliders.
void SetTransform(ColliderId collider, glm::vec3 position, glm::quat rotation);
/// The body the collider is on; null for a static collider.
BodyId GetBody(ColliderId collider);
/// True when the collider collides and is hit by rays.
bool IsEnabled(ColliderId collider);
/// Switches the collider on or off at run time.
void SetEnabled(ColliderId collider, bool enabled);
/// Layer 0..31.
int GetLayer(ColliderId collider);
/// Moves the collider to a layer 0..31; current contacts are re-evaluated.
void SetLayer(ColliderId collider, int layer);
/// User data.
std::uint64_t GetUserData(ColliderId collider);
/// Stores user data.
void SetUserData(ColliderId collider, std::uint64_t data);

// ---- Queries -----------------------------------------------------------------------------

/// Nearest enabled collider in layerMask within maxDistance m along direction (any length).
std::optional<RayHit> Raycast(WorldId world, glm::vec3 origin, glm::vec3 direction,
                              float maxDistance, std::uint32_t layerMask = kAllLayers);

}  // namespace engine::physics3d
