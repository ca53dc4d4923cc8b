#include "platform/core/Engine.h"

#include <stdexcept>

#include "platform/log/Log.h"

namespace engine {
namespace {
thread_local Engine* g_current = nullptr;
}  // namespace

Engine::Engine() : Engine(Config{}) {}

Engine::Engine(Config config)
    : routines_(clock_.time()),
      lifecycle_(*this, routines_),
      scenes_(*this, lifecycle_, systems_, clock_),
      frame_(Frame::Parts{*this, clock_, systems_, scenes_, lifecycle_, routines_}, config) {
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    Clear();
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::Tick() {
    frame_.Tick();
}

// ---------------------------------------------------------------- systems

void Engine::AddSystem(std::shared_ptr<System> s) {
    systems_.Add(std::move(s));
}

void Engine::RemoveSystem(System* s) {
    systems_.Remove(s);
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateGameObject(const std::string& name) {
    return lifecycle_.CreateLive(name, scenes_.active());
}

GameObject* Engine::CreateUnborn(const std::string& name, Scene* scene) {
    return lifecycle_.CreateUnborn(name, scene ? scene : scenes_.active());
}

void Engine::ActivateNew(GameObject& root) {
    lifecycle_.ActivateNew(root);
}

GameObject* Engine::FindObject(int instanceId) const {
    return lifecycle_.Find(instanceId);
}

void Engine::Destroy(GameObject* obj, float delay) {
    lifecycle_.Destroy(obj, delay, time().time);
}

void Engine::Destroy(Component* c, float delay) {
    lifecycle_.Destroy(c, delay, time().time);
}

void Engine::DestroyImmediate(GameObject* obj) {
    lifecycle_.DestroyImmediate(obj);
}

void Engine::DestroyImmediate(Component* c) {
    lifecycle_.DestroyImmediate(c);
}

void Engine::KeepAcrossScenes(GameObject* obj) {
    lifecycle_.KeepAcrossScenes(obj, scenes_.kept());
}

// ---------------------------------------------------------------- scenes

void Engine::SetBuildList(std::vector<std::string> sceneNames) {
    scenes_.SetBuildList(std::move(sceneNames));
}

void Engine::AddSceneSource(std::shared_ptr<SceneSource> source) {
    scenes_.AddSource(std::move(source));
}

void Engine::RegisterScene(const std::string& name, std::function<void(Scene&)> build) {
    scenes_.RegisterScene(name, std::move(build));
}

void Engine::LoadScene(const std::string& name, LoadMode mode) {
    scenes_.Load(name, mode);
}

void Engine::LoadScene(int buildIndex, LoadMode mode) {
    scenes_.Load(buildIndex, mode);
}

std::shared_ptr<SceneLoad> Engine::StartSceneLoad(const std::string& name, LoadMode mode) {
    return scenes_.LoadAsync(name, mode);
}

std::shared_ptr<SceneLoad> Engine::StartSceneLoad(int buildIndex, LoadMode mode) {
    return scenes_.LoadAsync(buildIndex, mode);
}

Scene* Engine::LoadSceneNow(const std::string& name, LoadMode mode) {
    return scenes_.LoadNow(name, mode);
}

std::vector<Scene*> Engine::LoadedScenes() const {
    return scenes_.LoadedScenes();
}

SceneHookHandle Engine::AddSceneBuiltHook(std::function<void(Scene&)> hook) {
    return scenes_.sceneBuilt().Add(std::move(hook));
}

void Engine::RemoveSceneBuiltHook(SceneHookHandle handle) {
    scenes_.sceneBuilt().Remove(handle);
}

SceneHookHandle Engine::AddSceneActivatedHook(std::function<void(Scene&)> hook) {
    return scenes_.sceneActivated().Add(std::move(hook));
}

void Engine::RemoveSceneActivatedHook(SceneHookHandle handle) {
    scenes_.sceneActivated().Remove(handle);
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (owner && !ObjectLifecycle::IsActive(*owner)) {
        log::Warning("A routine could not be started because its object is inactive");
        return {};
    }
    return routines_.Start(owner, std::move(routine));
}

void Engine::StopRoutine(RoutineHandle handle) {
    routines_.Stop(handle);
}

void Engine::StopRoutinesOf(const Component* owner) {
    routines_.StopAllOf(owner);
}

std::size_t Engine::RoutineCount() const {
    return routines_.Count();
}

// ---------------------------------------------------------------- clearing

void Engine::Clear() {
    scenes_.UnloadAll();
    for (Scene* s : {persistentScene(), templateScene()})
        for (GameObject* root : s->GetRootGameObjects()) lifecycle_.DestroyImmediate(root);
    lifecycle_.Clear();
    scenes_.OpenUntitled();
}

}  // namespace engine
