/*
 * Puts one surface over the engine's parts: nearly every call goes straight to the part that does
 * the work. What is decided here is small: which scene a new object gets by default, when a
 * routine is refused, and the order in which everything is torn down. It also tracks the current
 * engine of each thread, as a chain in which every engine remembers the one it displaced.
 */
#include "platform/core/Engine.h"

#include <stdexcept>

#include "platform/core/EngineParts.h"
#include "platform/log/Log.h"

namespace engine {
namespace {
// One slot per thread, so an engine constructed on one thread is not current on another.
thread_local Engine* g_current = nullptr;
}  // namespace

Engine::Engine() : Engine(Config{}) {}

// The three pointers reach into the parts, so parts_ has to be declared before them in the class:
// members are initialised in declaration order, whatever the order written here.
Engine::Engine(Config config)
    : parts_(std::make_unique<Parts>(*this, config)),
      time_(&parts_->clock.time()),
      settings_(&parts_->frame.settings()),
      config_(&parts_->frame.config()) {
    // With engine A alive, constructing B makes B current with A as its previous_, and destroying
    // B puts A back. This holds only when engines are destroyed newest first, on the thread that
    // constructed them.
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Clearing comes before the slot is restored, so code that runs while objects are destroyed
    // and asks for Current() still gets this engine.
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
    parts_->frame.Tick();
}

// ---------------------------------------------------------------- systems

void Engine::VisitSystems(bool (*visit)(System&, void*), void* state) const {
    parts_->systems.Visit(visit, state);
}

void Engine::AddSystem(std::shared_ptr<System> s) {
    parts_->systems.Add(std::move(s));
}

void Engine::RemoveSystem(System* s) {
    parts_->systems.Remove(s);
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateGameObject(const std::string& name) {
    return parts_->lifecycle.CreateLive(name, parts_->scenes.active());
}

GameObject* Engine::CreateUnborn(const std::string& name, Scene* scene) {
    // A null scene means the active one.
    return parts_->lifecycle.CreateUnborn(name, scene ? scene : parts_->scenes.active());
}

void Engine::ActivateNew(GameObject& root) {
    parts_->lifecycle.ActivateNew(root);
}

GameObject* Engine::FindObject(int instanceId) const {
    return parts_->lifecycle.Find(instanceId);
}

void Engine::Destroy(GameObject* obj, float delay) {
    // The present game time goes along because the delay is counted in game time, not in frames.
    parts_->lifecycle.Destroy(obj, delay, time().time);
}

void Engine::Destroy(Component* c, float delay) {
    parts_->lifecycle.Destroy(c, delay, time().time);
}

const std::vector<std::shared_ptr<GameObject>>& Engine::objects() const {
    return parts_->lifecycle.objects();
}

std::size_t Engine::ObjectCount() const {
    return parts_->lifecycle.LiveCount();
}

void Engine::VisitFindable(bool includeInactive, bool (*visit)(GameObject&, void*),
                           void* state) const {
    // The template scene is passed so that the search can leave its objects out.
    parts_->lifecycle.VisitFindable(includeInactive, templateScene(), visit, state);
}

void Engine::DestroyImmediate(GameObject* obj) {
    parts_->lifecycle.DestroyImmediate(obj);
}

void Engine::DestroyImmediate(Component* c) {
    parts_->lifecycle.DestroyImmediate(c);
}

void Engine::KeepAcrossScenes(GameObject* obj) {
    parts_->lifecycle.KeepAcrossScenes(obj, parts_->scenes.kept());
}

// ---------------------------------------------------------------- scenes

void Engine::SetBuildList(std::vector<std::string> sceneNames) {
    parts_->scenes.SetBuildList(std::move(sceneNames));
}

const std::vector<std::string>& Engine::buildList() const {
    return parts_->scenes.buildList();
}

Scene* Engine::GetActiveScene() const {
    return parts_->scenes.active();
}

Scene* Engine::persistentScene() const {
    return &parts_->scenes.kept();
}

Scene* Engine::templateScene() const {
    return &parts_->scenes.templates();
}

void Engine::AddSceneSource(std::shared_ptr<SceneSource> source) {
    parts_->scenes.AddSource(std::move(source));
}

void Engine::RegisterScene(const std::string& name, std::function<void(Scene&)> build) {
    parts_->scenes.RegisterScene(name, std::move(build));
}

void Engine::LoadScene(const std::string& name, LoadMode mode) {
    parts_->scenes.Load(name, mode);
}

void Engine::LoadScene(int buildIndex, LoadMode mode) {
    parts_->scenes.Load(buildIndex, mode);
}

std::shared_ptr<SceneLoad> Engine::StartSceneLoad(const std::string& name, LoadMode mode) {
    return parts_->scenes.LoadAsync(name, mode);
}

std::shared_ptr<SceneLoad> Engine::StartSceneLoad(int buildIndex, LoadMode mode) {
    return parts_->scenes.LoadAsync(buildIndex, mode);
}

Scene* Engine::LoadSceneNow(const std::string& name, LoadMode mode) {
    return parts_->scenes.LoadNow(name, mode);
}

bool Engine::BuildSceneAhead(const std::string& name) {
    return parts_->scenes.BuildAhead(name);
}

std::vector<Scene*> Engine::LoadedScenes() const {
    return parts_->scenes.LoadedScenes();
}

SceneHookHandle Engine::AddSceneBuiltHook(std::function<void(Scene&)> hook) {
    // Built hooks and activated hooks are registered separately, so a handle has to go back to the
    // Remove call that matches its Add.
    return parts_->scenes.sceneBuilt().Add(std::move(hook));
}

void Engine::RemoveSceneBuiltHook(SceneHookHandle handle) {
    parts_->scenes.sceneBuilt().Remove(handle);
}

SceneHookHandle Engine::AddSceneActivatedHook(std::function<void(Scene&)> hook) {
    return parts_->scenes.sceneActivated().Add(std::move(hook));
}

void Engine::RemoveSceneActivatedHook(SceneHookHandle handle) {
    parts_->scenes.sceneActivated().Remove(handle);
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    // An invalid routine gives an empty handle without a warning; only an inactive owner is
    // logged.
    if (!routine.Valid()) return {};
    // A null owner skips the activity check, so a routine that belongs to no component can start
    // at any time.
    if (owner && !ObjectLifecycle::IsActive(*owner)) {
        log::Warning("A routine could not be started because its object is inactive");
        return {};
    }
    return parts_->routines.Start(owner, std::move(routine));
}

void Engine::StopRoutine(RoutineHandle handle) {
    parts_->routines.Stop(handle);
}

void Engine::StopRoutinesOf(const Component* owner) {
    parts_->routines.StopAllOf(owner);
}

std::size_t Engine::RoutineCount() const {
    return parts_->routines.Count();
}

// ---------------------------------------------------------------- clearing

void Engine::Clear() {
    // Neither the context nor the system list is touched here: module state outlasts a Clear and
    // goes with the engine itself.
    parts_->scenes.UnloadAll();
    // The kept and template scenes stand apart from ordinary scene loads, so their roots are
    // destroyed explicitly after the unload.
    for (Scene* s : {persistentScene(), templateScene()})
        for (GameObject* root : s->GetRootGameObjects()) parts_->lifecycle.DestroyImmediate(root);
    parts_->lifecycle.Clear();
    // Opens a scene again because CreateGameObject places its objects in the active one; the
    // destructor passes through here too.
    parts_->scenes.OpenUntitled();
}

}  // namespace engine
