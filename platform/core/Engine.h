#pragma once
// The engine: owns every scene object, runs the frame and the scene loads.
//
// One Tick() is one frame; its order is written once, in Frame.h.
//
// Engine is the one surface callers use; it composes one part per job:
//   ObjectLifecycle   creation, wake, enable, destruction, objects kept across scenes
//   RoutineScheduler  routines and their stepping
//   SceneLoader       scenes, their loads, the scene-built and scene-activated hooks
//   Frame             Tick: fixed-step accumulation, the frame's order, systems, pacing
//   GameClock         time values and their advance (Time.h, with the Time:: shorthands)
// The free shorthands for game code (Destroy, FindActive...) are in Shorthands.h.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Context.h"
#include "platform/core/Frame.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLifecycle.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneHooks.h"
#include "platform/core/SceneLoader.h"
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
    FrameTime& time() { return clock_.time(); }
    AppSettings& settings() { return frame_.settings(); }
    const Config& config() const { return frame_.config(); }
    void SetFixedDt(double dt) { frame_.config().fixedDt = dt; }

    /// Per-engine module state (tweens, audio, storage...), destroyed with the engine after
    /// its objects and systems.
    Context& context() { return context_; }

    // Systems.
    void AddSystem(std::shared_ptr<System> s);
    void RemoveSystem(System* s);
    template <class T>
    T* GetSystem() const {
        return systems_.Get<T>();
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
        return lifecycle_.FindFirst<T>(includeInactive, templateScene());
    }
    template <class T>
    std::vector<T*> FindAllActive(bool includeInactive = false) const {
        return lifecycle_.FindAll<T>(includeInactive, templateScene());
    }
    /// Every object, in creation order (may contain empty slots while a frame runs).
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return lifecycle_.objects(); }
    std::size_t ObjectCount() const { return lifecycle_.LiveCount(); }

    // Scenes.
    void SetBuildList(std::vector<std::string> sceneNames);
    const std::vector<std::string>& buildList() const { return scenes_.buildList(); }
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
    Scene* GetActiveScene() const { return scenes_.active(); }
    std::vector<Scene*> LoadedScenes() const;
    /// The scene of objects kept across scene loads.
    Scene* persistentScene() const { return &scenes_.kept(); }
    /// The scene that holds templates (resources); never updated, never found.
    Scene* templateScene() const { return &scenes_.templates(); }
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

    // Declared in construction order: each part is built after the parts it uses. The
    // context comes first, so module state outlives the systems and objects.
    Context context_;
    GameClock clock_;
    SystemList systems_;
    RoutineScheduler routines_;
    ObjectLifecycle lifecycle_;
    SceneLoader scenes_;
    Frame frame_;
    Engine* previous_ = nullptr;
};

}  // namespace engine
