#pragma once
// Object lifecycle: every scene object and component of an engine, from creation through
// Wake, Enabled/Disabled and Start to destruction at the end of the frame (or after a
// delay), and the move of objects kept across scene loads.
//
// Destroyed objects stay in their slots until Compact, so lists may hold empty slots while a
// frame runs; they are freed children before parents.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

class RoutineScheduler;
class Scene;

class ObjectLifecycle {
  public:
    ObjectLifecycle(Engine& engine, RoutineScheduler& routines);
    ObjectLifecycle(const ObjectLifecycle&) = delete;
    ObjectLifecycle& operator=(const ObjectLifecycle&) = delete;

    // Creation.
    /// An object for a loader or instantiation: it is not live until ActivateNew.
    GameObject* CreateUnborn(const std::string& name, Scene* scene);
    /// An empty object that is live at once.
    GameObject* CreateLive(const std::string& name, Scene* scene);
    /// Makes a built hierarchy live: Wake and Enabled for its active objects.
    void ActivateNew(GameObject& root);

    // Finding.
    GameObject* Find(int instanceId) const;
    /// Calls `visit(object, state)` on each live object (active ones only, unless
    /// `includeInactive`) in creation order until it returns true; objects of `hidden` are
    /// never visited.
    void VisitFindable(bool includeInactive, const Scene* hidden, bool (*visit)(GameObject&, void*),
                       void* state) const {
        for (auto& o : objects_)
            if (IsFindable(o.get(), includeInactive, hidden) && visit(*o, state)) return;
    }
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t LiveCount() const { return liveObjects_; }

    // Component state, as objects and components change.
    void Register(Component& c);
    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void ActivationChanged(GameObject& o, bool wasActive);
    /// Not destroyed and on an active object: the component may own routines.
    static bool IsActive(const Component& c);

    // Destruction.
    /// Marks an object (with its children) for destruction at the end of the frame, or at
    /// game time `now + delay`.
    void Destroy(GameObject* obj, float delay, double now);
    void Destroy(Component* c, float delay, double now);
    void DestroyImmediate(GameObject* obj);
    void DestroyImmediate(Component* c);
    /// Destroys what is due at game time `now`, and whatever destruction callbacks queue.
    void RunDestroyQueue(double now);
    /// Frees destroyed objects and components and closes the gaps they leave.
    void Compact();

    // The frame.
    /// Start for every component enabled since the last call.
    void RunStarts();
    /// Makes `call` on the components that run and have one of their own; those added
    /// meanwhile wait for the next pass.
    void CallEachRunning(FrameCall call);

    // Scenes.
    /// Moves the object's root, with all below it, into `kept`.
    void KeepAcrossScenes(GameObject* obj, Scene& kept);
    /// Destroys the scene's roots; its objects parented elsewhere move into `kept`.
    void ReleaseScene(Scene& s, Scene& kept);
    /// Destroys every object left and empties the lists.
    void Clear();

  private:
    struct DelayedDestroy {
        double at;
        int objectId;
        int componentId;  // 0: the whole object
    };

    static bool IsFindable(const GameObject* o, bool includeInactive, const Scene* hidden) {
        if (!o || o->destroyed_ || !o->live_ || o->scene_ == hidden) return false;
        return includeInactive || o->activeInHierarchy();
    }
    /// Keeps running_ in step with the component's started/enabled/destroyed state.
    void NoteRunning(const Component& c);
    void ApplyActivation(GameObject& g, bool now);
    void DestroyNow(GameObject& o);
    void DestroyComponentNow(Component& c);

    Engine& engine_;
    RoutineScheduler& routines_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::unordered_map<int, GameObject*> byId_;
    std::vector<Component*> components_;
    // Per slot of components_: the FrameCall bits it gets, none unless started, enabled and
    // not destroyed, and none its type leaves to the base. The per-frame loops read this
    // dense array and touch only the components that have a call to make, instead of
    // fetching every component (pooled copies sitting inactive are most of them, and the
    // running droplets have no per-frame call at all).
    std::vector<std::uint8_t> running_;
    std::size_t liveObjects_ = 0;
    std::vector<Component*> startQueue_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;
    std::vector<DelayedDestroy> delayed_;
    // Where Compact has work, so that it need not visit every object and component: the
    // objects that lost a component and stay, and the first slot of each list that
    // destruction emptied (nothing before it moves).
    std::vector<GameObject*> trimQueue_;
    std::size_t firstFreedComponent_ = SIZE_MAX;
    std::size_t firstFreedObject_ = SIZE_MAX;
    int nextInstanceId_ = 0;
    bool compactPending_ = false;
};

}  // namespace engine
