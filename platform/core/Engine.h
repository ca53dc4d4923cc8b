#pragma once
// The engine: owns every scene object, runs the frame and the scene loads.
//
// One Tick() is one frame, in this order: scene loads -> input (systems) -> fixed steps
// (systems, then FixedUpdate) -> Start for new components -> Update -> routines ->
// tweens and animation (systems) -> LateUpdate -> destruction -> render (systems).
// Game time = real time x time scale; time scale 0 holds physics, timed waits and tweens.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Context.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace engine {

class Engine;

/// A module that runs at fixed points of the frame (input, physics, tweens, render...).
class System {
  public:
    virtual ~System() = default;
    /// Start of the frame, after scene loads: gather input, raise gestures.
    virtual void EarlyUpdate(Engine&) {}
    /// One fixed step of `dt` game seconds; contact callbacks are delivered in here.
    virtual void FixedStep(Engine&, float /*dt*/) {}
    /// After routines, before LateUpdate: tweens, animation.
    virtual void AfterRoutines(Engine&) {}
    /// After destruction: draw and present.
    virtual void Render(Engine&) {}
    /// A scene is about to be unloaded (its objects still exist).
    virtual void SceneUnloading(Engine&, Scene&) {}
    /// Lower runs first within a stage.
    int order = 0;
};

struct FrameTime {
    float deltaTime = 0;  // scaled, clamped to maximumDeltaTime
    float unscaledDeltaTime = 0;
    double time = 0;  // game seconds since start
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    float fixedDeltaTime = 1.0f / 60.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

struct AppSettings {
    int targetFrameRate = -1;  // -1: as fast as possible (or the display's rate with vsync)
    int vSyncCount = 1;
    int sleepTimeout = -2;  // -1 never sleep, -2 system setting
};

class Engine {
  public:
    struct Config {
        /// >0: every frame lasts exactly this many seconds (reproducible runs, no pacing).
        double fixedDt = 0;
        /// Sleep to the frame-rate target at the end of Tick (windowed play).
        bool pace = false;
    };

    Engine();
    explicit Engine(Config config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this thread (the last one constructed and not yet destroyed).
    static Engine& Current();
    static bool HasCurrent();

    /// Runs one frame.
    void Tick();

    // Time and application settings.
    FrameTime& time() { return time_; }
    AppSettings& settings() { return settings_; }
    const Config& config() const { return config_; }
    void SetFixedDt(double dt) { config_.fixedDt = dt; }

    /// Per-engine module state (tweens, audio, storage...), destroyed with the engine after
    /// its objects and systems.
    Context& context() { return context_; }

    // Systems.
    void AddSystem(std::shared_ptr<System> s);
    void RemoveSystem(System* s);
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Objects.
    /// Creates an empty live object in the active scene.
    GameObject* CreateGameObject(const std::string& name);
    /// Creates an object for a loader or instantiation: it is not live until ActivateNew.
    GameObject* CreateUnborn(const std::string& name, Scene* scene);
    /// Makes a built hierarchy live: Wake and OnEnable for its active objects.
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
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (!o || o->destroyed_ || !IsFindable(*o)) continue;
            if (!includeInactive && !o->activeInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!o || o->destroyed_ || !IsFindable(*o)) continue;
            if (!includeInactive && !o->activeInHierarchy()) continue;
            o->GetComponents(out);
        }
        return out;
    }
    /// Every object, in creation order (may contain empty slots while a frame runs).
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t ObjectCount() const { return liveObjects_; }

    // Scenes.
    void SetBuildList(std::vector<std::string> sceneNames);
    const std::vector<std::string>& buildList() const { return buildList_; }
    void AddSceneSource(std::shared_ptr<SceneSource> source);
    /// Registers a scene built by code (tests, tools).
    void RegisterScene(const std::string& name, std::function<void(Scene&)> build);
    /// Loads at the start of the next frame.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads and activates a scene now (start-up and tests; not from inside a frame).
    Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    Scene* GetActiveScene() const { return activeScene_; }
    std::vector<Scene*> LoadedScenes() const;
    /// The scene of objects kept across scene loads.
    Scene* persistentScene() const { return persistent_.get(); }
    /// The scene that holds templates (resources); never updated, never found.
    Scene* templateScene() const { return templates_.get(); }
    /// Keeps the object's root across scene loads.
    void KeepAcrossScenes(GameObject* obj);
    /// Called after a scene's objects are built and before they wake (the service
    /// container composes the scene here).
    std::function<void(Scene&)> onSceneBuilt;
    /// Called once a scene has become active and its objects are awake.
    std::function<void(Scene&)> onSceneActivated;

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
    struct RoutineEntry {
        std::uint64_t id;
        Component* owner;
        Routine::Handle h;
        bool stopped;
    };
    struct DelayedDestroy {
        double at;
        int objectId;
        int componentId;  // 0: the whole object
    };
    struct CodeScene;

    bool IsFindable(const GameObject& o) const;
    void RegisterComponent(GameObject& o, Component& c);
    void WakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    /// Keeps running_ in step with the component's started/enabled/destroyed state.
    void NoteRunning(const Component& c);
    void ActivationChanged(GameObject& o, bool wasActive);
    void ApplyActivation(GameObject& g, bool now);
    void DestroyNow(GameObject& o);
    void DestroyComponentNow(Component& c);
    void RunDestroyQueue();
    void ProcessSceneLoads();
    bool ProcessOperation(AsyncOperation& op);
    void ActivateScene(AsyncOperation& op);
    void UnloadScene(Scene& s);
    Scene* NewScene(const std::string& name);
    SceneSource* FindSource(const std::string& name) const;
    void RunStarts();
    void RunRoutines();
    void AdvanceTime();
    void Pace();
    void ReportRoutineError(Routine::Handle h);
    void PurgeStoppedRoutines();
    void Compact();
    template <class F>
    void SafeCall(Component& c, const char* what, F&& f);

    Context context_;  // first member: outlives the systems and objects declared below
    Config config_;
    FrameTime time_;
    AppSettings settings_;
    std::vector<std::shared_ptr<System>> systems_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::unordered_map<int, GameObject*> byId_;
    std::vector<Component*> components_;
    // Per slot of components_: started, enabled and not destroyed. The per-frame loops
    // read this dense array and touch only the components that run, instead of fetching
    // every component (pooled copies sitting inactive are most of them).
    std::vector<std::uint8_t> running_;
    std::size_t liveObjects_ = 0;
    std::vector<Component*> startQueue_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<RoutineEntry> routines_;
    std::uint64_t nextRoutineId_ = 1;
    int nextInstanceId_ = 0;
    bool compactPending_ = false;
    double fixedAccumulator_ = 0;

    std::vector<std::string> buildList_;
    std::vector<std::shared_ptr<SceneSource>> sources_;
    std::shared_ptr<CodeScene> codeScenes_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    Scene* activeScene_ = nullptr;
    std::deque<std::shared_ptr<AsyncOperation>> loads_;
    int nextSceneHandle_ = 1;

    std::chrono::steady_clock::time_point startClock_;
    std::chrono::steady_clock::time_point lastClock_;
    std::chrono::steady_clock::time_point frameDeadline_;
    bool firstTick_ = true;
    Engine* previous_ = nullptr;
};

// Shorthands for game code: they act on Engine::Current().
namespace Time {
inline float deltaTime() {
    return Engine::Current().time().deltaTime;
}
inline float unscaledDeltaTime() {
    return Engine::Current().time().unscaledDeltaTime;
}
inline double time() {
    return Engine::Current().time().time;
}
inline double unscaledTime() {
    return Engine::Current().time().unscaledTime;
}
inline float timeScale() {
    return Engine::Current().time().timeScale;
}
inline void SetTimeScale(float s) {
    Engine::Current().time().timeScale = s < 0 ? 0 : s;
}
inline std::int64_t frameCount() {
    return Engine::Current().time().frameCount;
}
inline float fixedDeltaTime() {
    return Engine::Current().time().fixedDeltaTime;
}
}  // namespace Time

inline GameObject* CreateGameObject(const std::string& name) {
    return Engine::Current().CreateGameObject(name);
}
inline void Destroy(GameObject* o, float delay = 0) {
    Engine::Current().Destroy(o, delay);
}
inline void Destroy(Component* c, float delay = 0) {
    Engine::Current().Destroy(c, delay);
}
inline void DestroyImmediate(GameObject* o) {
    Engine::Current().DestroyImmediate(o);
}
inline void DestroyImmediate(Component* c) {
    Engine::Current().DestroyImmediate(c);
}
inline void KeepAcrossScenes(GameObject* o) {
    Engine::Current().KeepAcrossScenes(o);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
