#include "platform/core/Engine.h"

#include <algorithm>
#include <thread>
#include <typeinfo>

#include "platform/core/Error.h"
#include "platform/log/Log.h"

namespace engine {
namespace {
thread_local Engine* g_current = nullptr;
constexpr double kWaitEpsilon = 1e-6;  // so that 60 frames of 1/60 s make a full second
}  // namespace

// Scenes registered by code: the "content" is the build function itself.
struct Engine::CodeScene : SceneSource {
    std::unordered_map<std::string, std::function<void(Scene&)>> builders;
    bool Has(const std::string& name) const override { return builders.count(name) != 0; }
    std::shared_ptr<void> Read(const std::string& name) override {
        return std::make_shared<std::function<void(Scene&)>>(builders.at(name));
    }
    void Build(const std::shared_ptr<void>& content, Scene& into) override {
        (*static_cast<std::function<void(Scene&)>*>(content.get()))(into);
    }
};

namespace detail {
void BeginWait(RoutineWait& w) {
    Engine& e = Engine::Current();
    w.startFrame = e.time().frameCount;
    w.startTime = w.kind == RoutineWait::Kind::RealSeconds ? e.time().unscaledTime : e.time().time;
}
}  // namespace detail

Engine::Engine() : Engine(Config{}) {}

Engine::Engine(Config config) : config_(config) {
    previous_ = g_current;
    g_current = this;
    codeScenes_ = std::make_shared<CodeScene>();
    sources_.push_back(codeScenes_);
    persistent_.reset(new Scene());
    persistent_->name_ = "KeepAcrossScenes";
    persistent_->handle_ = -1;
    persistent_->loaded_ = true;
    persistent_->engine_ = this;
    templates_.reset(new Scene());
    templates_->name_ = "Templates";
    templates_->handle_ = -2;
    templates_->loaded_ = true;
    templates_->engine_ = this;
    startClock_ = lastClock_ = frameDeadline_ = std::chrono::steady_clock::now();
    activeScene_ = NewScene("Untitled");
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

template <class F>
void Engine::SafeCall(Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (const FatalError&) {
        throw;
    } catch (const std::exception& e) {
        log::Error(std::string("Exception in ") + typeid(c).name() + "." + what + ": " + e.what());
    }
}

// ---------------------------------------------------------------- systems

void Engine::AddSystem(std::shared_ptr<System> s) {
    systems_.push_back(std::move(s));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order < b->order; });
}

void Engine::RemoveSystem(System* s) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                  [s](const auto& p) { return p.get() == s; }),
                   systems_.end());
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateUnborn(const std::string& name, Scene* scene) {
    auto o = std::make_shared<GameObject>(name);
    o->instanceId_ = ++nextInstanceId_;
    o->scene_ = scene ? scene : activeScene_;
    o->slot_ = objects_.size();
    GameObject* raw = o.get();
    objects_.push_back(std::move(o));
    byId_[raw->instanceId_] = raw;
    ++liveObjects_;
    return raw;
}

GameObject* Engine::CreateGameObject(const std::string& name) {
    GameObject* o = CreateUnborn(name, activeScene_);
    o->live_ = true;
    return o;
}

GameObject* Engine::FindObject(int instanceId) const {
    auto it = byId_.find(instanceId);
    return it == byId_.end() ? nullptr : it->second;
}

bool Engine::IsFindable(const GameObject& o) const {
    return o.live_ && o.scene_ != templates_.get();
}

void Engine::RegisterComponent(GameObject&, Component& c) {
    c.instanceId_ = ++nextInstanceId_;
    c.slot_ = components_.size();
    components_.push_back(&c);
    running_.push_back(0);
}

void Engine::NoteRunning(const Component& c) {
    if (c.slot_ < components_.size() && components_[c.slot_] == &c)
        running_[c.slot_] = c.started_ && c.enableCalled_ && !c.destroyed_;
}

void Engine::WakeComponent(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    c.awoken_ = true;
    SafeCall(c, "Wake", [&] { c.Wake(); });
}

void Engine::EnableComponent(Component& c) {
    if (c.enableCalled_ || c.destroyed_ || !c.enabled_) return;
    c.enableCalled_ = true;
    NoteRunning(c);
    SafeCall(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.started_ && !c.startQueued_ && !c.destroyed_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void Engine::DisableComponent(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    NoteRunning(c);
    SafeCall(c, "OnDisable", [&] { c.OnDisable(); });
}

static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().Children()) CollectSubtree(child->gameObject(), out);
}

void Engine::ActivateNew(GameObject& root) {
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    for (GameObject* o : all) o->live_ = true;
    for (GameObject* o : all) {
        if (o->destroyed_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy()) break;
            Component& c = *o->components_[i];
            WakeComponent(c);
            if (c.enabled_) EnableComponent(c);
        }
    }
}

void Engine::ActivationChanged(GameObject& o, bool wasActive) {
    const bool now = o.activeInHierarchy();
    if (now == wasActive) return;
    ApplyActivation(o, now);
}

void Engine::ApplyActivation(GameObject& g, bool now) {
    // Children whose own flag is off keep their state; only the rest flips.
    if (g.destroyed_) return;
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        if (now) {
            if (!g.activeInHierarchy()) break;
            WakeComponent(c);
            EnableComponent(c);
        } else {
            DisableComponent(c);
            StopRoutinesOf(&c);
        }
    }
    const auto& children = g.transform().Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i]->gameObject().activeSelf_) ApplyActivation(children[i]->gameObject(), now);
}

void Engine::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroyed_) return;
    if (delay > 0) {
        delayed_.push_back({time_.time + delay, obj->instanceId_, 0});
        return;
    }
    destroyQueue_.push_back(obj);
}

void Engine::Destroy(Component* c, float delay) {
    if (!c || c->destroyed_) return;
    if (delay > 0) {
        delayed_.push_back({time_.time + delay, c->owner_->instanceId_, c->instanceId_});
        return;
    }
    destroyComponentQueue_.push_back(c);
}

void Engine::DestroyImmediate(GameObject* obj) {
    if (obj) DestroyNow(*obj);
}

void Engine::DestroyImmediate(Component* c) {
    if (c) DestroyComponentNow(*c);
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    DisableComponent(c);
    if (c.awoken_) SafeCall(c, "OnDestroy", [&] { c.OnDestroy(); });
    StopRoutinesOf(&c);
    c.destroyed_ = true;
    NoteRunning(c);
    if (c.startQueued_) {
        auto it = std::find(startQueue_.begin(), startQueue_.end(), &c);
        if (it != startQueue_.end()) *it = nullptr;
        c.startQueued_ = false;
    }
    if (c.slot_ < components_.size() && components_[c.slot_] == &c) components_[c.slot_] = nullptr;
    compactPending_ = true;
}

void Engine::DestroyNow(GameObject& root) {
    if (root.destroyed_) return;
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    for (GameObject* o : all) {
        o->destroyed_ = true;
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            DestroyComponentNow(*o->components_[i]);
    }
    // Nothing below may be touched again; drop the links and free at compaction.
    if (Transform* p = root.transform().Parent()) {
        (void)p;
        root.transform().SetParent(nullptr, false);
    }
    for (GameObject* o : all) {
        byId_.erase(o->instanceId_);
        --liveObjects_;
    }
    compactPending_ = true;
}

void Engine::RunDestroyQueue() {
    if (!delayed_.empty()) {
        const double now = time_.time;
        for (std::size_t i = 0; i < delayed_.size();) {
            if (delayed_[i].at <= now + kWaitEpsilon) {
                DelayedDestroy d = delayed_[i];
                delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
                if (GameObject* o = FindObject(d.objectId)) {
                    if (d.componentId == 0) {
                        DestroyNow(*o);
                    } else {
                        for (auto& c : o->components_)
                            if (c->instanceId_ == d.componentId) DestroyComponentNow(*c);
                    }
                }
            } else {
                ++i;
            }
        }
    }
    // Destruction callbacks may queue more destruction: loop until both queues drain.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (Component* c : comps) DestroyComponentNow(*c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : objs) DestroyNow(*o);
    }
}

void Engine::Compact() {
    if (!compactPending_) return;
    compactPending_ = false;
    PurgeStoppedRoutines();
    // Components first: their owners' lists drop destroyed entries.
    for (auto& o : objects_) {
        if (!o || o->destroyed_) continue;
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed_; }),
                 cs.end());
    }
    std::size_t w = 0;
    for (std::size_t r = 0; r < components_.size(); ++r) {
        if (!components_[r]) continue;
        components_[r]->slot_ = w;
        running_[w] = running_[r];
        components_[w++] = components_[r];
    }
    components_.resize(w);
    running_.resize(w);
    // Objects: release destroyed ones, children before parents.
    std::vector<std::shared_ptr<GameObject>> dead;
    w = 0;
    for (std::size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        if (objects_[r]->destroyed_) {
            dead.push_back(std::move(objects_[r]));
            continue;
        }
        objects_[r]->slot_ = w;
        objects_[w++] = std::move(objects_[r]);
    }
    objects_.resize(w);
    for (auto it = dead.rbegin(); it != dead.rend(); ++it) {
        // Detach transforms so no freed object keeps a link to a live one.
        GameObject& o = **it;
        for (Transform* c : std::vector<Transform*>(o.transform().Children()))
            c->SetParent(nullptr, false);
        o.transform().SetParent(nullptr, false);
    }
    dead.clear();
    startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), nullptr),
                      startQueue_.end());
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (owner && (owner->destroyed_ || !owner->owner_ || !owner->owner_->activeInHierarchy())) {
        log::Warning("A routine could not be started because its object is inactive");
        return {};
    }
    const std::uint64_t id = nextRoutineId_++;
    Routine::Handle h = routine.Release();
    routines_.push_back(RoutineEntry{id, owner, h, false});
    h.resume();  // runs up to the first wait
    if (h.done()) {
        auto it = std::find_if(routines_.begin(), routines_.end(),
                               [id](const RoutineEntry& r) { return r.id == id; });
        it->stopped = true;
        ReportRoutineError(h);
    }
    return RoutineHandle{id};
}

void Engine::ReportRoutineError(Routine::Handle h) {
    if (!h.promise().error) return;
    auto error = h.promise().error;
    h.promise().error = nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const FatalError&) {
        throw;
    } catch (const std::exception& ex) {
        log::Error(std::string("Exception in a routine: ") + ex.what());
    }
}

void Engine::PurgeStoppedRoutines() {
    auto it = std::remove_if(routines_.begin(), routines_.end(), [](RoutineEntry& r) {
        if (!r.stopped) return false;
        r.h.destroy();
        return true;
    });
    routines_.erase(it, routines_.end());
}

void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines_) {
        if (r.id == handle.id && !r.stopped) {
            r.stopped = true;
            return;
        }
    }
}

void Engine::StopRoutinesOf(const Component* owner) {
    for (auto& r : routines_)
        if (r.owner == owner) r.stopped = true;
}

std::size_t Engine::RoutineCount() const {
    std::size_t n = 0;
    for (auto& r : routines_) n += r.stopped ? 0 : 1;
    return n;
}

void Engine::RunRoutines() {
    const std::int64_t frame = time_.frameCount;
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        if (routines_[i].stopped) continue;
        Routine::Handle h = routines_[i].h;
        RoutineWait& w = h.promise().wait;
        if (w.startFrame >= frame) continue;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::NextFrame:
                ready = true;
                break;
            case RoutineWait::Kind::GameSeconds:
                ready = time_.time - w.startTime + kWaitEpsilon >= w.seconds;
                break;
            case RoutineWait::Kind::RealSeconds:
                ready = time_.unscaledTime - w.startTime + kWaitEpsilon >= w.seconds;
                break;
            case RoutineWait::Kind::Until: {
                try {
                    ready = !w.until || w.until();
                } catch (const std::exception& ex) {
                    log::Error(std::string("Exception in a routine's condition: ") + ex.what());
                    routines_[i].stopped = true;
                }
                break;
            }
        }
        if (!ready || routines_[i].stopped) continue;
        h.resume();
        if (h.done()) {
            routines_[i].stopped = true;
            ReportRoutineError(h);
        }
    }
    // Free the frames of finished and stopped routines (never while one is running).
    PurgeStoppedRoutines();
}

// ---------------------------------------------------------------- scenes

Scene* Engine::NewScene(const std::string& name) {
    auto s = std::unique_ptr<Scene>(new Scene());
    s->name_ = name;
    s->handle_ = nextSceneHandle_++;
    s->loaded_ = true;
    s->engine_ = this;
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) s->buildIndex_ = static_cast<int>(i);
    scenes_.push_back(std::move(s));
    return scenes_.back().get();
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

void Engine::SetBuildList(std::vector<std::string> names) {
    buildList_ = std::move(names);
    for (auto& s : scenes_) {
        s->buildIndex_ = -1;
        for (std::size_t i = 0; i < buildList_.size(); ++i)
            if (buildList_[i] == s->name_) s->buildIndex_ = static_cast<int>(i);
    }
}

void Engine::AddSceneSource(std::shared_ptr<SceneSource> source) {
    sources_.push_back(std::move(source));
}

void Engine::RegisterScene(const std::string& name, std::function<void(Scene&)> build) {
    codeScenes_->builders[name] = std::move(build);
}

SceneSource* Engine::FindSource(const std::string& name) const {
    for (auto& s : sources_)
        if (s->Has(name)) return s.get();
    return nullptr;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name,
                                                       LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    op->mode_ = mode;
    op->createdFrame_ = time_.frameCount;
    loads_.push_back(op);
    return op;
}

static std::string NameAt(const std::vector<std::string>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
    return list[static_cast<std::size_t>(index)];
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return LoadSceneAsync(NameAt(buildList_, buildIndex), mode);
}

void Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto op = LoadSceneAsync(name, mode);
    op->immediate_ = true;
}

void Engine::LoadScene(int buildIndex, LoadSceneMode mode) {
    LoadScene(NameAt(buildList_, buildIndex), mode);
}

Scene* Engine::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    AsyncOperation op;
    op.sceneName_ = name;
    op.mode_ = mode;
    op.immediate_ = true;
    ProcessOperation(op);
    return op.ok_ ? activeScene_ : nullptr;
}

void Engine::ProcessSceneLoads() {
    while (!loads_.empty()) {
        auto op = loads_.front();
        if (!ProcessOperation(*op)) break;  // held back: later loads wait behind it
        loads_.pop_front();
    }
}

bool Engine::ProcessOperation(AsyncOperation& op) {
    if (!op.read_) {
        SceneSource* src = FindSource(op.sceneName_);
        if (!src) {
            log::Error("Scene '" + op.sceneName_ +
                       "' couldn't be loaded: it is neither in the build list nor in the assets");
            op.ok_ = false;
            op.done_ = true;
            op.progress_ = 1;
            if (op.completed) op.completed(op);
            return true;
        }
        op.content_ = src->Read(op.sceneName_);
        op.read_ = true;
        op.progress_ = 0.9f;
    }
    if (!op.allowSceneActivation && !op.immediate_) return false;
    ActivateScene(op);
    op.progress_ = 1;
    op.done_ = true;
    if (op.completed) op.completed(op);
    return true;
}

void Engine::ActivateScene(AsyncOperation& op) {
    SceneSource* src = FindSource(op.sceneName_);
    if (op.mode_ == LoadSceneMode::Single) {
        while (!scenes_.empty()) UnloadScene(*scenes_.front());
    }
    Scene* s = NewScene(op.sceneName_);
    if (op.mode_ == LoadSceneMode::Single || !activeScene_) activeScene_ = s;
    src->Build(op.content_, *s);
    op.content_.reset();
    if (onSceneBuilt) onSceneBuilt(*s);
    for (GameObject* root : s->GetRootGameObjects())
        if (!root->live_) ActivateNew(*root);
    if (onSceneActivated) onSceneActivated(*s);
}

void Engine::UnloadScene(Scene& s) {
    for (auto& sys : systems_) sys->SceneUnloading(*this, s);
    for (GameObject* root : s.GetRootGameObjects()) DestroyNow(*root);
    // Objects of this scene that were parented elsewhere stay; forget the scene in them.
    for (auto& o : objects_)
        if (o && o->scene_ == &s) o->scene_ = o->destroyed_ ? nullptr : persistent_.get();
    s.loaded_ = false;
    Compact();
    if (activeScene_ == &s) activeScene_ = nullptr;
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                                 [&](const auto& p) { return p.get() == &s; }),
                  scenes_.end());
}

void Engine::KeepAcrossScenes(GameObject* obj) {
    if (!obj) return;
    GameObject* root = obj;
    while (root->transform().Parent()) root = &root->transform().Parent()->gameObject();
    std::vector<GameObject*> all;
    CollectSubtree(*root, all);
    for (GameObject* o : all) o->scene_ = persistent_.get();
}

// ---------------------------------------------------------------- frame

void Engine::AdvanceTime() {
    const auto now = std::chrono::steady_clock::now();
    double real = firstTick_ ? 0.0 : std::chrono::duration<double>(now - lastClock_).count();
    if (config_.fixedDt > 0) real = config_.fixedDt;
    firstTick_ = false;
    lastClock_ = now;
    time_.unscaledDeltaTime = static_cast<float>(real);
    time_.deltaTime =
        static_cast<float>(std::min<double>(real, time_.maximumDeltaTime) * time_.timeScale);
    time_.time += time_.deltaTime;
    time_.unscaledTime += real;
    time_.realtimeSinceStartup = config_.fixedDt > 0
                                     ? time_.unscaledTime
                                     : std::chrono::duration<double>(now - startClock_).count();
    ++time_.frameCount;
}

void Engine::RunStarts() {
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        startQueue_[i] = nullptr;
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->enableCalled_) continue;
        c->started_ = true;
        NoteRunning(*c);
        SafeCall(*c, "Start", [&] { c->Start(); });
    }
    startQueue_.clear();
}

void Engine::Pace() {
#ifdef __EMSCRIPTEN__
    // A browser frame must return to be shown; requestAnimationFrame paces it instead.
    return;
#endif
    if (!config_.pace || config_.fixedDt > 0 || settings_.targetFrameRate <= 0) return;
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / settings_.targetFrameRate));
    frameDeadline_ += period;
    const auto now = std::chrono::steady_clock::now();
    if (frameDeadline_ < now - period) frameDeadline_ = now;  // fell behind: don't catch up
    if (frameDeadline_ > now) std::this_thread::sleep_until(frameDeadline_);
}

void Engine::Tick() {
    AdvanceTime();
    ProcessSceneLoads();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EarlyUpdate(*this);

    // Fixed steps on game time: time scale 0 gives none.
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    const double fdt = time_.fixedDeltaTime;
    while (fixedAccumulator_ + 1e-7 >= fdt && steps < time_.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= fdt;
        ++steps;
        RunStarts();
        time_.inFixedStep = true;
        for (std::size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->FixedStep(*this, static_cast<float>(fdt));
        const std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!running_[i]) continue;
            Component* c = components_[i];
            SafeCall(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
        }
        time_.inFixedStep = false;
    }
    if (steps == time_.maxFixedStepsPerFrame && fixedAccumulator_ > fdt) fixedAccumulator_ = 0;

    RunStarts();
    {
        const std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!running_[i]) continue;
            Component* c = components_[i];
            SafeCall(*c, "Update", [&] { c->Update(); });
        }
    }
    RunRoutines();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterRoutines(*this);
    {
        const std::size_t n = components_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!running_[i]) continue;
            Component* c = components_[i];
            SafeCall(*c, "LateUpdate", [&] { c->LateUpdate(); });
        }
    }
    RunDestroyQueue();
    Compact();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render(*this);
    Pace();
}

void Engine::Clear() {
    loads_.clear();
    while (!scenes_.empty()) UnloadScene(*scenes_.front());
    for (Scene* s : {persistent_.get(), templates_.get()}) {
        if (!s) continue;
        for (GameObject* root : s->GetRootGameObjects()) DestroyNow(*root);
    }
    // Objects without a scene of their own (parented elsewhere and orphaned).
    for (auto& o : objects_)
        if (o && !o->destroyed_) DestroyNow(*o);
    for (auto& r : routines_) r.stopped = true;
    PurgeStoppedRoutines();
    Compact();
    objects_.clear();
    components_.clear();
    running_.clear();
    byId_.clear();
    startQueue_.clear();
    destroyQueue_.clear();
    destroyComponentQueue_.clear();
    delayed_.clear();
    liveObjects_ = 0;
    activeScene_ = NewScene("Untitled");
}

}  // namespace engine
