#pragma once
// The engine: owns every scene object, runs the frame and the scene loads.
//
// One Tick() is one frame; its order is written once, in Frame.h.
//
// Engine is the one surface callers use. Behind it (EngineParts.h, for the engine's own
// sources only) it composes one part per job:
//   ObjectLifecycle   creation, wake, enable, destruction, objects kept across scenes
//   RoutineScheduler  routines and their stepping
//   SceneLoader       scenes, their loads, the scene-built and scene-activated hooks
//   Frame             Tick: fixed-step accumulation, the frame's order, systems, pacing
//   SystemList        the systems, by order
//   GameClock         the advance of the frame's time values (FrameTime, in Time.h)
// The free shorthands for game code (Destroy, FindActive...) are in Shorthands.h.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Context.h"
#include "platform/core/FrameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneHookHandle.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"

namespace engine {

class Engine {
  public:
    using Config = FrameConfig;

    Engine();
    explicit Engine(Config config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this thread (the last one constructed and not yet destroyed). Only the
    /// free shorthands for game code use it (Shorthands.h, Time.h, input's); everything else
    /// is handed its engine (Component::engine(), a system's Engine&, a parameter).
    static Engine& Current();
    static bool HasCurrent();

    /// Runs one frame.
    void Tick();

    // Time and application settings.
    FrameTime& time() { return *time_; }
    AppSettings& settings() { return *settings_; }
    const Config& config() const { return *config_; }
    void SetFixedDt(double dt) { config_->fixedDt = dt; }

    /// Per-engine module state (tweens, audio, storage...), destroyed with the engine after
    /// its objects and systems.
    Context& context() { return context_; }

    // Systems.
    void AddSystem(std::shared_ptr<System> s);
    void RemoveSystem(System* s);
    template <class T>
    T* GetSystem() const {
        T* found = nullptr;
        VisitSystems(
            [](System& s, void* out) {
                return (*static_cast<T**>(out) = dynamic_cast<T*>(&s)) != nullptr;
            },
            &found);
        return found;
    }

    // Objects.
    /// Creates an empty live object in the active scene.
    GameObject* CreateGameObject(const std::string& name);
    /// Creates an object for a loader or instantiation: it is not live until ActivateNew.
    GameObject* CreateUnborn(const std::string& name, Scene* scene);
    /// Makes a built hierarchy live: Wake and Enabled for its active objects.
    void ActivateNew(GameObject& root);
    GameObject* FindObject(int instanceId) const;
    /// Marks an object (with its children) for destruction at the end of the frame, or
    /// after `delay` seconds of game time.
    void Destroy(GameObject* obj, float delay = 0);
    void Destroy(Component* c, float delay = 0);
    void DestroyImmediate(GameObject* obj);
    void DestroyImmediate(Component* c);
    /// First active object's component of type T in the loaded scenes (kept ones included).
    template <class T>
    T* FindActive(bool includeInactive = false) const {
        T* found = nullptr;
        VisitFindable(
            includeInactive,
            [](GameObject& o, void* out) {
                return (*static_cast<T**>(out) = o.GetComponent<T>()) != nullptr;
            },
            &found);
        return found;
    }
    template <class T>
    std::vector<T*> FindAllActive(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitFindable(
            includeInactive,
            [](GameObject& o, void* out) {
                o.GetComponents(*static_cast<std::vector<T*>*>(out));
                return false;
            },
            &found);
        return found;
    }
    /// Every object, in creation order (may contain empty slots while a frame runs).
    const std::vector<std::shared_ptr<GameObject>>& objects() const;
    std::size_t ObjectCount() const;

    // Scenes.
    void SetBuildList(std::vector<std::string> sceneNames);
    const std::vector<std::string>& buildList() const;
    void AddSceneSource(std::shared_ptr<SceneSource> source);
    /// Registers a scene built by code (tests, tools).
    void RegisterScene(const std::string& name, std::function<void(Scene&)> build);
    /// Loads at the start of the next frame.
    void LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    void LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneLoad> StartSceneLoad(const std::string& name,
                                              LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneLoad> StartSceneLoad(int buildIndex, LoadMode mode = LoadMode::Single);
    /// Loads and activates a scene now (start-up and tests; not from inside a frame).
    Scene* LoadSceneNow(const std::string& name, LoadMode mode = LoadMode::Single);
    /// Builds a scene's objects ahead of its next load, which then wakes them instead of
    /// building (see SceneLoader); false when the scene is nowhere to be found.
    bool BuildSceneAhead(const std::string& name);
    Scene* GetActiveScene() const;
    std::vector<Scene*> LoadedScenes() const;
    /// The scene of objects kept across scene loads.
    Scene* persistentScene() const;
    /// The scene that holds templates (resources); never updated, never found.
    Scene* templateScene() const;
    /// Keeps the object's root across scene loads.
    void KeepAcrossScenes(GameObject* obj);
    /// Adds a hook called after a scene's objects are built and before they wake (the
    /// service container composes the scene here); hooks run in the order added.
    SceneHookHandle AddSceneBuiltHook(std::function<void(Scene&)> hook);
    /// Unknown or removed handles are ignored.
    void RemoveSceneBuiltHook(SceneHookHandle handle);
    /// Adds a hook called once a scene has become active and its objects are awake.
    SceneHookHandle AddSceneActivatedHook(std::function<void(Scene&)> hook);
    void RemoveSceneActivatedHook(SceneHookHandle handle);

    // Routines (used through Component).
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* owner);
    std::size_t RoutineCount() const;

    /// Destroys everything (scenes, objects, routines); the engine can be reused.
    void Clear();

  private:
    friend class GameObject;
    friend class Component;
    struct Parts;

    // Calls `visit(x, state)` on each system in run order, or each object that can be found
    // in creation order, until it returns true: the templates above, without the parts.
    void VisitSystems(bool (*visit)(System&, void*), void* state) const;
    void VisitFindable(bool includeInactive, bool (*visit)(GameObject&, void*), void* state) const;

    // The context comes first, so module state outlives the parts' systems and objects.
    Context context_;
    std::unique_ptr<Parts> parts_;
    // The parts' values read every frame, reached without a call.
    FrameTime* time_;
    AppSettings* settings_;
    FrameConfig* config_;
    Engine* previous_ = nullptr;
};

}  // namespace engine
