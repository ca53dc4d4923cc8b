#pragma once
// Components: the behaviour attached to scene objects. Override the lifecycle calls you
// need; the engine calls them in this order for an object that is active:
//   Wake (once, when the object first becomes active) -> Enabled -> Start (once, before
//   the first Update) -> per frame: Step (per physics step), Update, AfterUpdate
//   -> Disabled -> Destroying.
// Fields that a service container fills in are declared with the type's registration
// (platform/assets/Registry.h), beside its authored fields.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Fwd.h"
#include "platform/core/Routine.h"

namespace engine {

/// The calls a running component gets every frame (one bit each).
enum class FrameCall : std::uint8_t { Step = 1, Update = 2, AfterUpdate = 4 };

class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    int Id() const { return instanceId_; }
    /// The engine of the component's object.
    Engine& engine() const;

    /// The component's own switch; a disabled component gets no Update and no events.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsRunning() const;
    bool IsDestroyed() const { return destroyed_; }

    // Lifecycle, called by the engine.
    virtual void Wake() {}
    virtual void Enabled() {}
    virtual void Start() {}
    // The base versions of the per-frame calls note that the type has none of its own, and
    // the frame stops making that call (most components, a droplet's among them, override
    // none of them). An override therefore never calls these.
    virtual void Step();
    virtual void Update();
    virtual void AfterUpdate();
    virtual void Disabled() {}
    virtual void Destroying() {}

    /// Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one of this component's routines; unknown or finished handles are ignored.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

  private:
    friend class ObjectLifecycle;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    int instanceId_ = 0;
    std::size_t slot_ = 0;  // index in the engine's component list
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // Enabled ran without a matching Disabled
    bool startQueued_ = false;
    bool destroyed_ = false;
    std::uint8_t callsLeftToBase_ = 0;  // FrameCall bits whose base version ran
};

}  // namespace engine
