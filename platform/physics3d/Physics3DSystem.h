#pragma once
// The 3D world of an engine, for the Rigidbody and Collider components. Each fixed step of
// the engine: object poses that changed go to the world (kinematic bodies move, static
// colliders follow, layers are re-read), the world steps, dynamic bodies' poses go back to
// their objects, and collision-begin events are delivered. Events are read after the step,
// so a receiver may create, destroy and switch bodies and colliders freely. Once a frame,
// after Update and routines (so new objects have had Start) and before animation, the
// pointer is cast into the world through the main camera for PointerReceiver3D.
//
// physics3d::Install(engine) adds it at start-up; a Rigidbody or Collider enabled in an
// engine without it logs that the install is missing.
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Fwd.h"
#include "platform/core/System.h"
#include "platform/physics3d/Fwd.h"
#include "platform/physics3d/Physics3D.h"
#include "platform/physics3d/Receivers3D.h"

namespace engine::physics3d {

/// A ray's hit on a collider component.
struct RaycastHit3D {
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

class Physics3DSystem : public System {
  public:
    explicit Physics3DSystem(const WorldDef& def = {});
    ~Physics3DSystem() override;

    /// The engine's installed system; throws when physics3d::Install was not called.
    static Physics3DSystem& Of(Engine& e);

    WorldId world() const { return world_; }
    /// Gravity in world units per second squared.
    Vec3 gravity() const;
    void SetGravity(const Vec3& g);
    /// Colliders on layers a and b (engine::Layers slots) stop or start touching each other.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    void IgnoreLayerCollision(std::string_view a, std::string_view b, bool ignore = true);

    /// The nearest enabled collider on the mask's layers within maxDistance along direction.
    std::optional<RaycastHit3D> Raycast(const Vec3& origin, const Vec3& direction,
                                        float maxDistance,
                                        std::uint32_t layerMask = kAllLayers) const;
    /// The component behind a collider id, if it still exists.
    Collider* ColliderOf(ColliderId id) const;
    /// Steps run since the system was made (tests).
    long long steps() const { return steps_; }

    void AfterRoutines(Engine& e) override;
    void FixedStep(Engine& e, float dt) override;

  private:
    friend class Rigidbody;
    friend class Collider;
    void CreateBody(Rigidbody& rb);
    void ReleaseBody(Rigidbody& rb);
    void Attach(Collider& c);
    void Detach(Collider& c);
    void SyncToWorld();
    void SyncFromWorld();
    void DeliverCollisions();
    void UpdatePointer(Engine& e);

    WorldId world_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;  // every collider with a shape in the world
    std::unordered_map<std::uint64_t, Collider*> byUserData_;
    std::vector<std::pair<int, Rigidbody*>> depthScratch_;
    long long steps_ = 0;

    // Pointer state: the object under the pointer and the one that took the press.
    int hoverObject_ = 0;  // instance ids, 0 none (objects may be destroyed in between)
    int pressObject_ = 0;
};

/// Settings of the 3D physics module: those of its world.
using Physics3DDef = WorldDef;
/// Adds the 3D world to the engine (once), registers the 3D components and returns the
/// system.
Physics3DSystem& Install(Engine& e, const Physics3DDef& def = {});

}  // namespace engine::physics3d
