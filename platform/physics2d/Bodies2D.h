#pragma once
// Scene components over the 2D world: a Rigidbody2D makes its object a body; colliders on
// the object (or below a body's object) give it shapes. A collider without a body above it
// is static and follows its object when the object is moved. Physics2DSystem steps the
// world at the fixed step, keeps transforms and bodies in sync both ways, and delivers
// trigger and collision events after each step to every enabled component of the objects
// involved that implements TriggerReceiver2D / CollisionReceiver2D.
//
// Positions are the objects' world x and y in metres; z is left alone. An object's world
// rotation about z is the body's angle. Collider sizes scale with the object's world scale.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Fwd.h"
#include "platform/core/GameObject.h"
#include "platform/core/System.h"
#include "platform/physics2d/BlockStock.h"
#include "platform/physics2d/Fwd.h"
#include "platform/physics2d/Physics2D.h"

namespace engine::physics2d {

/// What a collision-begin event tells each side.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other side's collider
    Collider2D* otherCollider = nullptr;  // this side's collider
    GameObject* gameObject = nullptr;     // the other side's object
    Rigidbody2D* rigidbody = nullptr;     // the other side's body (null for static colliders)
    Vec2 point{0};
    Vec2 normal{0};  // from this side toward the other
};

/// Implemented by components that want trigger events of their object.
class TriggerReceiver2D {
  public:
    virtual ~TriggerReceiver2D() = default;
    virtual void OnAreaEntered(Collider2D& /*other*/) {}
    virtual void OnAreaLeft(Collider2D& /*other*/) {}
};

/// Implemented by components that want collision-begin events of their object.
class CollisionReceiver2D {
  public:
    virtual ~CollisionReceiver2D() = default;
    virtual void OnCollisionBegin(const Collision2D& /*collision*/) {}
};

enum class BodyKind { Dynamic, Kinematic, Static };
enum class ForceKind { Force, Impulse };

class Rigidbody2D : public Component {
  public:
    BodyKind bodyType = BodyKind::Dynamic;
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    bool fixedRotation = false;
    bool continuous = false;  // time of impact against other dynamic bodies too

    /// Adds a force at the centre of mass: over the next step (Force) or at once (Impulse).
    void AddForce(Vec2 force, ForceKind mode = ForceKind::Force);
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float omega);
    /// Switches the body in and out of the simulation (false: no contacts, keeps its state).
    void SetSimulated(bool on);
    bool simulated() const { return simulated_; }
    bool IsAwake() const;
    BodyId id() const { return body_; }

    void Enabled() override;
    void Disabled() override;
    void Destroying() override;

  private:
    friend class Physics2DSystem;
    friend class Collider2D;
    Physics2DSystem* system_ = nullptr;  // found when first enabled; makes and ends the body
    BodyId body_;                        // reaches its world itself (World::Of)
    bool simulated_ = true;
    Vec2 pendingForce_{0};
    Vec2 pendingImpulse_{0};
    bool hasPendingVelocity_ = false;
    Vec2 pendingVelocity_{0};
    unsigned syncedVersion_ = 0;
    bool driven_ = false;        // kinematic, moved by its transform in the last step
    int attachedColliders_ = 0;  // colliders whose shapes are on this body
};

class Collider2D : public Component {
  public:
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;
    Vec2 offset{0};

    /// The body this collider belongs to (null: a static collider of its own).
    Rigidbody2D* attachedRigidbody() const { return attached_; }
    /// World bounds of the collider (zero before it has a shape).
    AABB bounds() const;
    /// True when the world point lies inside the collider.
    bool OverlapPoint(Vec2 point) const;
    ShapeId shape() const { return shape_; }
    /// Makes the shape anew after fields or the object's scale changed.
    void Rebuild();

    void Enabled() override;
    void Disabled() override;
    void Destroying() override;

  protected:
    /// Makes the collider's shape on `body` (live, so World::Of finds its world); `toBody`
    /// maps this object's local space (with `offset` applied by the caller) into the body's
    /// space, in metres.
    [[nodiscard]] virtual ShapeId MakeShape(BodyId body, const ShapeDef& def,
                                            const Mat4& toBody) = 0;
    ShapeId shape_;                      // reaches its world itself (World::Of)
    Physics2DSystem* system_ = nullptr;  // found when first enabled; attaches and detaches

  private:
    friend class Physics2DSystem;
    friend class Rigidbody2D;
    Rigidbody2D* attached_ = nullptr;
    BodyId ownBody_;  // static colliders own a static body
    unsigned syncedVersion_ = 0;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    void SetRadius(float r);

  protected:
    ShapeId MakeShape(BodyId body, const ShapeDef& def, const Mat4& toBody) override;
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};
    void SetSize(Vec2 s);

  protected:
    ShapeId MakeShape(BodyId body, const ShapeDef& def, const Mat4& toBody) override;
};

/// An open polyline; SetPoints replaces the points (cheaply, every frame if need be).
class EdgeCollider2D : public Collider2D {
  public:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
    /// Replaces the points (object-local); false when fewer than two are given.
    bool SetPoints(const std::vector<Vec2>& pts);
    int pointCount() const { return static_cast<int>(points.size()); }

  protected:
    ShapeId MakeShape(BodyId body, const ShapeDef& def, const Mat4& toBody) override;

  private:
    std::vector<Vec2> scratch_;
};

/// A closed outline (cut into convex pieces as needed).
class PolygonCollider2D : public Collider2D {
  public:
    std::vector<Vec2> points;
    /// Replaces the outline (object-local).
    void SetPath(const std::vector<Vec2>& pts);
    PolygonFit lastFit() const { return fit_; }

  protected:
    ShapeId MakeShape(BodyId body, const ShapeDef& def, const Mat4& toBody) override;

  private:
    PolygonFit fit_ = PolygonFit::Degenerate;
};

/// The 2D world of an engine; add one with physics2d::Install(engine).
class Physics2DSystem : public System {
  public:
    explicit Physics2DSystem(const WorldDef& def = {});
    ~Physics2DSystem() override;
    /// The engine's system; throws when physics2d::Install was not called for it.
    static Physics2DSystem& Of(Engine& engine);

    World& world() { return world_; }
    void FixedStep(Engine& e, float dt) override;
    /// Shapes on layers a and b stop (or start again) touching each other.
    void IgnoreLayerCollision(int a, int b, bool ignore = true) {
        world_.SetLayersCollide(a, b, !ignore);
    }
    /// The collider whose shape has this user data, if it still exists.
    Collider2D* ColliderOf(std::uint64_t userData) const;
    /// The topmost collider containing a world point (on the layers of the mask), or null.
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = kAllLayers) const;
    /// Makes room ahead for `copies` more copies of `templ` coming to life (a pool's
    /// preload): their bodies and colliders then find their places without allocating.
    void ReserveFor(GameObject& templ, int copies);
    /// Number of steps run since start (tests, benchmarks).
    long long steps() const { return steps_; }
    /// Holds the world still (no steps, no events, nothing moves) or lets it run again.
    void SetHeld(bool held) { held_ = held; }
    bool held() const { return held_; }

  private:
    friend class Rigidbody2D;
    friend class Collider2D;
    void Attach(Collider2D& c);
    void Detach(Collider2D& c);
    void CreateBody(Rigidbody2D& rb);
    void DestroyBody(Rigidbody2D& rb);
    /// Points the collider at its body (or none), keeping the bodies' counts.
    static void SetAttached(Collider2D& c, Rigidbody2D* rb);
    void SyncToWorld(float dt);
    /// Gives a body being switched on the place its object moved to while it was off.
    void PlaceSwitchedOn(Rigidbody2D& rb);
    void SyncFromWorld();
    void Dispatch();

    World world_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Rigidbody2D*> bySlot_;  // by BodyId index, for the world's move list
    std::vector<Collider2D*> statics_;
    BlockStock colliderNodes_{4 * sizeof(void*)};  // before the map: it outlives it
    std::unordered_map<std::uint64_t, Collider2D*, std::hash<std::uint64_t>,
                       std::equal_to<std::uint64_t>,
                       BlockAllocator<std::pair<const std::uint64_t, Collider2D*>>>
        colliders_{BlockAllocator<std::pair<const std::uint64_t, Collider2D*>>(&colliderNodes_)};
    std::vector<Collider2D*> scratchColliders_;  // CreateBody's, kept between calls
    std::vector<TriggerEvent> triggerCopy_;      // the events Dispatch delivers
    std::vector<CollisionEvent> collisionCopy_;
    long long steps_ = 0;
    bool held_ = false;
};

/// Settings of the 2D physics module: those of its world.
using Physics2DDef = WorldDef;
/// Adds the 2D world to the engine (once), registers the 2D physics components and returns
/// the system.
Physics2DSystem& Install(Engine& e, const Physics2DDef& def = {});

/// Registers the 2D physics components with the asset registry (Install does).
void RegisterPhysics2DTypes();

}  // namespace engine::physics2d
