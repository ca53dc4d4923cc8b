/*
 * Keeps the loaded scenes and a queue of loads. LoadAsync and Load append to the queue, and
 * ProcessLoads works it from the front through ProcessOperation, which reads the content and then
 * either holds the load or activates it; LoadNow takes the same path without queueing.
 * ActivateScene swaps the scenes, builds the objects and wakes them between two sets of hooks.
 * BuildAhead does the reading and building early and holds the result by name until a load takes
 * it.
 */
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/GameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLifecycle.h"
#include "platform/core/SystemList.h"
#include "platform/log/Log.h"

namespace engine {

// Scenes registered by code: the "content" is the build function itself.
struct SceneLoader::CodeScene : SceneSource {
    std::unordered_map<std::string, std::function<void(Scene&)>> builders;
    bool Has(const std::string& name) const override { return builders.count(name) != 0; }
    std::shared_ptr<void> Read(const std::string& name) override {
        // Hands out a copy of the function, so registering the name again after the read does not
        // change a load under way. at() throws on an unknown name; FindSource has asked Has
        // before.
        return std::make_shared<std::function<void(Scene&)>>(builders.at(name));
    }
    void Build(const std::shared_ptr<void>& content, Scene& into) override {
        (*static_cast<std::function<void(Scene&)>*>(content.get()))(into);
    }
};

namespace {
// An index outside the list gives an empty string, not an error: with three names, 2 gives the
// last one, while 3 and -1 give the empty string.
std::string NameAt(const std::vector<std::string>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
    return list[static_cast<std::size_t>(index)];
}
}  // namespace

SceneLoader::SceneLoader(Engine& engine, ObjectLifecycle& objects, SystemList& systems,
                         const GameClock& clock)
    : engine_(engine), objects_(objects), systems_(systems), clock_(clock) {
    codeScenes_ = std::make_shared<CodeScene>();
    // Added first, and FindSource takes the first match, so a scene registered by code wins over
    // the same name in a later source.
    sources_.push_back(codeScenes_);
    // These two scenes stay out of scenes_, so single loads and UnloadAll pass them by. Their
    // negative handles cannot clash with those of MakeScene, which count up from 1.
    kept_ = FixedScene("KeepAcrossScenes", -1);
    templates_ = FixedScene("Templates", -2);
    OpenUntitled();
}

SceneLoader::~SceneLoader() = default;

std::unique_ptr<Scene> SceneLoader::FixedScene(const char* name, int handle) {
    auto s = std::unique_ptr<Scene>(new Scene());
    s->name_ = name;
    s->handle_ = handle;
    s->loaded_ = true;
    s->engine_ = &engine_;
    return s;
}

std::unique_ptr<Scene> SceneLoader::MakeScene(const std::string& name) {
    auto s = std::unique_ptr<Scene>(new Scene());
    s->name_ = name;
    s->handle_ = nextSceneHandle_++;
    s->loaded_ = true;
    s->engine_ = &engine_;
    // The loop does not stop at a match, so the last position wins: in a list A, B, A the scene A
    // gets index 2. SetBuildList follows the same rule.
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) s->buildIndex_ = static_cast<int>(i);
    return s;
}

Scene* SceneLoader::NewScene(const std::string& name) {
    scenes_.push_back(MakeScene(name));
    return scenes_.back().get();
}

void SceneLoader::OpenUntitled() {
    active_ = NewScene("Untitled");
}

std::vector<Scene*> SceneLoader::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

// ---------------------------------------------------------------- sources

void SceneLoader::SetBuildList(std::vector<std::string> names) {
    buildList_ = std::move(names);
    for (auto& s : scenes_) {
        // Reset first, so that a scene absent from the new list ends at -1 and does not keep its
        // old position.
        s->buildIndex_ = -1;
        for (std::size_t i = 0; i < buildList_.size(); ++i)
            if (buildList_[i] == s->name_) s->buildIndex_ = static_cast<int>(i);
    }
}

void SceneLoader::AddSource(std::shared_ptr<SceneSource> source) {
    sources_.push_back(std::move(source));
}

void SceneLoader::RegisterScene(const std::string& name, std::function<void(Scene&)> build) {
    codeScenes_->builders[name] = std::move(build);
}

SceneSource* SceneLoader::FindSource(const std::string& name) const {
    for (auto& s : sources_)
        if (s->Has(name)) return s.get();
    return nullptr;
}

// ---------------------------------------------------------------- loads

std::shared_ptr<SceneLoad> SceneLoader::LoadAsync(const std::string& name, LoadMode mode) {
    auto op = std::make_shared<SceneLoad>();
    op->sceneName_ = name;
    op->mode_ = mode;
    op->createdFrame_ = clock_.time().frameCount;
    loads_.push_back(op);
    // The queue and the caller share this object, so the caller can still set completed or
    // allowSceneActivation before the load is processed.
    return op;
}

std::shared_ptr<SceneLoad> SceneLoader::LoadAsync(int buildIndex, LoadMode mode) {
    return LoadAsync(NameAt(buildList_, buildIndex), mode);
}

void SceneLoader::Load(const std::string& name, LoadMode mode) {
    auto op = LoadAsync(name, mode);
    op->immediate_ = true;
}

void SceneLoader::Load(int buildIndex, LoadMode mode) {
    Load(NameAt(buildList_, buildIndex), mode);
}

Scene* SceneLoader::LoadNow(const std::string& name, LoadMode mode) {
    SceneLoad op;
    op.sceneName_ = name;
    op.mode_ = mode;
    op.immediate_ = true;
    ProcessOperation(op);
    return op.ok_ ? active_ : nullptr;
}

void SceneLoader::ProcessLoads() {
    // Runs until the queue is empty, so a load queued by a hook or a completed callback is also
    // processed in this call.
    while (!loads_.empty()) {
        auto op = loads_.front();
        if (!ProcessOperation(*op)) break;  // held back: later loads wait behind it
        loads_.pop_front();
    }
}

// Returns true when the load is finished, failed ones included, and false while it waits for
// activation. A waiting load comes through here again on the next call; read_ then keeps it from
// reading its content twice.
bool SceneLoader::ProcessOperation(SceneLoad& op) {
    if (!op.read_ && IsBuiltAhead(op.sceneName_)) {
        op.read_ = true;  // the held objects stand for the content
        op.progress_ = 0.9f;
    }
    if (!op.read_) {
        SceneSource* src = FindSource(op.sceneName_);
        if (!src) {
            log::Error("Scene '" + op.sceneName_ +
                       "' couldn't be loaded: it is neither in the build list nor in the assets");
            // A scene without a source still counts as done, with progress 1 and its callback
            // called, so the loads behind it go on; only succeeded() tells the difference.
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
    // An immediate load ignores the activation switch.
    if (!op.allowSceneActivation && !op.immediate_) return false;
    ActivateScene(op);
    op.progress_ = 1;
    op.done_ = true;
    if (op.completed) op.completed(op);
    return true;
}

void SceneLoader::ActivateScene(SceneLoad& op) {
    // Taken out of the held list before anything is unloaded. When a held scene is found, src
    // stays null, which skips both the late read and the build below.
    std::unique_ptr<Scene> ahead = TakeBuiltAhead(op.sceneName_);
    SceneSource* src = ahead ? nullptr : FindSource(op.sceneName_);
    // UnloadScene erases the scene from the list, so the front is a different one each time round.
    if (op.mode_ == LoadMode::Single) {
        while (!scenes_.empty()) UnloadScene(*scenes_.front());
    }
    Scene* s = nullptr;
    if (ahead) {
        ahead->loaded_ = true;
        scenes_.push_back(std::move(ahead));
        s = scenes_.back().get();
    } else {
        s = NewScene(op.sceneName_);
    }
    // An additive scene joins without becoming the active one, unless there is none.
    if (op.mode_ == LoadMode::Single || !active_) active_ = s;
    // A load read while a build was held, whose hold another load of the scene took since.
    if (src && !op.content_) op.content_ = src->Read(op.sceneName_);
    if (src) src->Build(op.content_, *s);
    // Drops the content once the objects exist, since the caller may hold on to the SceneLoad for
    // long.
    op.content_.reset();
    built_.Run(*s);
    // The roots are listed after the built hooks, so objects those hooks add to the scene are
    // woken too. Roots that are live already are passed over.
    for (GameObject* root : s->GetRootGameObjects())
        if (!root->isLive()) objects_.ActivateNew(*root);
    activated_.Run(*s);
}

// ---------------------------------------------------------------- built ahead

bool SceneLoader::BuildAhead(const std::string& name) {
    if (IsBuiltAhead(name)) return true;
    SceneSource* src = FindSource(name);
    if (!src) return false;
    std::unique_ptr<Scene> s = MakeScene(name);
    // MakeScene marks its scenes as loaded; ActivateScene sets this back to true when it takes the
    // scene.
    s->loaded_ = false;  // until its load takes it
    try {
        src->Build(src->Read(name), *s);
    } catch (...) {
        // What was built goes again; the load builds anew and reports the fault itself.
        objects_.ReleaseScene(*s, *kept_);
        objects_.Compact();
        throw;
    }
    // Reached only after a complete build, so a scene that failed halfway is never held.
    builtAhead_.push_back(std::move(s));
    return true;
}

bool SceneLoader::IsBuiltAhead(const std::string& name) const {
    return std::any_of(builtAhead_.begin(), builtAhead_.end(),
                       [&](const auto& s) { return s->name_ == name; });
}

std::unique_ptr<Scene> SceneLoader::TakeBuiltAhead(const std::string& name) {
    for (auto it = builtAhead_.begin(); it != builtAhead_.end(); ++it) {
        if ((*it)->name_ != name) continue;
        std::unique_ptr<Scene> s = std::move(*it);
        builtAhead_.erase(it);
        return s;
    }
    return nullptr;
}

void SceneLoader::ReleaseBuiltAhead() {
    // The objects are released while their Scene still exists; clear() then destroys the scenes,
    // and one Compact serves them all.
    for (auto& s : builtAhead_) objects_.ReleaseScene(*s, *kept_);
    builtAhead_.clear();
    objects_.Compact();
}

// ---------------------------------------------------------------- unloads

void SceneLoader::UnloadScene(Scene& s) {
    // The systems hear of the unload first, while the scene's objects have not been released yet.
    systems_.Each([&](System& sys) { sys.SceneUnloading(engine_, s); });
    objects_.ReleaseScene(s, *kept_);
    s.loaded_ = false;
    objects_.Compact();
    // active_ does not own its scene, so it is cleared before the erase below destroys it. After
    // that erase the reference s is dangling.
    if (active_ == &s) active_ = nullptr;
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                                 [&](const auto& p) { return p.get() == &s; }),
                  scenes_.end());
}

void SceneLoader::UnloadAll() {
    // Loads dropped here never call their completed callback. Afterwards no scene is active until
    // OpenUntitled or another load provides one.
    loads_.clear();
    while (!scenes_.empty()) UnloadScene(*scenes_.front());
    // Held scenes are not in scenes_, so they are released separately, without a SceneUnloading
    // call to the systems.
    ReleaseBuiltAhead();
}

}  // namespace engine
