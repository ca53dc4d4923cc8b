#pragma once
// The scene loader: the loaded scenes, where their content comes from, and their loads,
// now (start-up, tests) or at the start of the next frame. A load reads the scene, unloads
// the others (single mode), builds the new one's objects, runs the scene-built hooks (the
// service container composes the scene there), wakes the objects and runs the
// scene-activated hooks.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneHooks.h"

namespace engine {

class Engine;
class GameClock;
class ObjectLifecycle;
class SystemList;

class SceneLoader {
  public:
    SceneLoader(Engine& engine, ObjectLifecycle& objects, SystemList& systems,
                const GameClock& clock);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Where scenes come from.
    void SetBuildList(std::vector<std::string> sceneNames);
    const std::vector<std::string>& buildList() const { return buildList_; }
    void AddSource(std::shared_ptr<SceneSource> source);
    /// Registers a scene built by code (tests, tools).
    void RegisterScene(const std::string& name, std::function<void(Scene&)> build);

    // Loads.
    /// Queues a load for the start of the next frame.
    std::shared_ptr<SceneLoad> LoadAsync(const std::string& name, LoadMode mode);
    std::shared_ptr<SceneLoad> LoadAsync(int buildIndex, LoadMode mode);
    /// Queues a load that reads and activates in one step at the start of the next frame.
    void Load(const std::string& name, LoadMode mode);
    void Load(int buildIndex, LoadMode mode);
    /// Loads and activates a scene now; null when it could not be found.
    Scene* LoadNow(const std::string& name, LoadMode mode);
    /// Runs the queued loads in order; one held back holds those behind it.
    void ProcessLoads();
    /// Builds the named scene's objects ahead of its next load and holds them, not live
    /// (never found, woken, updated or drawn), until that load takes them in place of
    /// building; the load then goes on as always (unloads, scene-built hooks, wake). False
    /// when no source has the scene; a fault while building throws and holds nothing.
    bool BuildAhead(const std::string& name);
    /// True while a scene of that name is held, built ahead.
    bool IsBuiltAhead(const std::string& name) const;

    // Hooks.
    SceneHookList& sceneBuilt() { return built_; }
    SceneHookList& sceneActivated() { return activated_; }

    // Loaded scenes.
    Scene* active() const { return active_; }
    std::vector<Scene*> LoadedScenes() const;
    Scene& kept() const { return *kept_; }
    Scene& templates() const { return *templates_; }

    /// Drops the queued loads and unloads every loaded scene (not the kept and template
    /// scenes).
    void UnloadAll();
    /// Opens an empty active scene, as a new engine has.
    void OpenUntitled();

  private:
    struct CodeScene;

    bool ProcessOperation(SceneLoad& op);
    void ActivateScene(SceneLoad& op);
    void UnloadScene(Scene& s);
    Scene* NewScene(const std::string& name);
    std::unique_ptr<Scene> MakeScene(const std::string& name);
    /// The held scene of that name, handed over, or null.
    std::unique_ptr<Scene> TakeBuiltAhead(const std::string& name);
    void ReleaseBuiltAhead();
    std::unique_ptr<Scene> FixedScene(const char* name, int handle);
    SceneSource* FindSource(const std::string& name) const;

    Engine& engine_;
    ObjectLifecycle& objects_;
    SystemList& systems_;
    const GameClock& clock_;
    SceneHookList built_;
    SceneHookList activated_;
    std::vector<std::string> buildList_;
    std::vector<std::shared_ptr<SceneSource>> sources_;
    std::shared_ptr<CodeScene> codeScenes_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::unique_ptr<Scene>> builtAhead_;  // not loaded yet: their objects wait
    std::unique_ptr<Scene> kept_;
    std::unique_ptr<Scene> templates_;
    Scene* active_ = nullptr;
    std::deque<std::shared_ptr<SceneLoad>> loads_;
    int nextSceneHandle_ = 1;
};

}  // namespace engine
