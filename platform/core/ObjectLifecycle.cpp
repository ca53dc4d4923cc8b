/*
 * Carries objects and components from creation through activation and per-frame calls to
 * destruction. Objects are held by shared pointers in objects_, and components by their object,
 * with components_ merely pointing at them; running_ is indexed in parallel with components_.
 * Destruction has two stages: callbacks run and flags are set first, and Compact removes the
 * entries later, so index loops keep their places while callbacks add or destroy things. Flags are
 * set before most callbacks, which makes repeated or nested requests return early.
 */
#include "platform/core/ObjectLifecycle.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <typeinfo>

#include "platform/core/Error.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace engine {
namespace {
// A component's exception is logged and the frame goes on; fatal errors end the run.
template <class F>
void SafeCall(Component& c, const char* what, F&& f) {
    // The FatalError handler must stay ahead of the std::exception one, or a fatal error that
    // derives from it would be logged and swallowed. Anything thrown that is not a std::exception
    // also passes out, as there is no catch-all.
    try {
        f();
    } catch (const FatalError&) {
        throw;
    } catch (const std::exception& e) {
        log::Error(std::string("Exception in ") + typeid(c).name() + "." + what + ": " + e.what());
    }
}

// Lists a parent before its children. Callers walk this snapshot, so callbacks that change the
// hierarchy do not disturb their loop.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().Children()) CollectSubtree(child->gameObject(), out);
}
}  // namespace

ObjectLifecycle::ObjectLifecycle(Engine& engine, RoutineScheduler& routines)
    : engine_(engine), routines_(routines) {
    trimQueue_.reserve(64);
}

// ---------------------------------------------------------------- creation

GameObject* ObjectLifecycle::CreateUnborn(const std::string& name, Scene* scene) {
    auto o = std::make_shared<GameObject>(name);
    o->engine_ = &engine_;
    // Objects and components draw from one counter, and the first id is 1. That leaves 0 free to
    // mean "the whole object" in DelayedDestroy.
    o->instanceId_ = ++nextInstanceId_;
    o->scene_ = scene;
    o->slot_ = objects_.size();
    GameObject* raw = o.get();
    objects_.push_back(std::move(o));
    byId_[raw->instanceId_] = raw;
    ++liveObjects_;
    return raw;
}

GameObject* ObjectLifecycle::CreateLive(const std::string& name, Scene* scene) {
    GameObject* o = CreateUnborn(name, scene);
    o->live_ = true;
    return o;
}

void ObjectLifecycle::ActivateNew(GameObject& root) {
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    // The whole tree is marked live before the first callback, so a Wake that switches another
    // object of the tree already goes through ActivationChanged.
    for (GameObject* o : all) o->live_ = true;
    for (GameObject* o : all) {
        if (o->destroyed_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            // Asked again for each component, because the previous one's Wake or Enabled may have
            // switched the object or a parent off. The index loop also tolerates components added
            // by those callbacks.
            if (!o->activeInHierarchy()) break;
            Component& c = *o->components_[i];
            Wake(c);
            if (c.enabled_) Enable(c);
        }
    }
}

GameObject* ObjectLifecycle::Find(int instanceId) const {
    auto it = byId_.find(instanceId);
    return it == byId_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- component state

void ObjectLifecycle::Register(Component& c) {
    c.instanceId_ = ++nextInstanceId_;
    c.slot_ = components_.size();
    components_.push_back(&c);
    // Grows together with components_, and stays zero until NoteRunning sees the component started
    // and enabled.
    running_.push_back(0);
    // Room to queue every component for its Start, made as components are made (a pool
    // filling ahead), so that a burst of copies switched on in play grows no queue.
    if (startQueue_.capacity() < components_.size()) startQueue_.reserve(components_.capacity());
}

void ObjectLifecycle::NoteRunning(const Component& c) {
    constexpr std::uint8_t kAllCalls = 7;
    // Writes only if the slot still points back at this component. A running component whose
    // callsLeftToBase_ is 2 gets 7 & ~2 = 5, so it keeps the other two calls.
    if (c.slot_ < components_.size() && components_[c.slot_] == &c)
        running_[c.slot_] = c.started_ && c.enableCalled_ && !c.destroyed_
                                ? kAllCalls & static_cast<std::uint8_t>(~c.callsLeftToBase_)
                                : 0;
}

void ObjectLifecycle::Wake(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    // Set before the callback, so Wake runs at most once even if it throws or leads back here.
    c.awoken_ = true;
    SafeCall(c, "Wake", [&] { c.Wake(); });
}

void ObjectLifecycle::Enable(Component& c) {
    if (c.enableCalled_ || c.destroyed_ || !c.enabled_) return;
    c.enableCalled_ = true;
    NoteRunning(c);
    SafeCall(c, "Enabled", [&] { c.Enabled(); });
    // Tested after Enabled, which may have destroyed the component. If Enabled disabled it
    // instead, it is still queued, and RunStarts passes over it.
    if (!c.started_ && !c.startQueued_ && !c.destroyed_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void ObjectLifecycle::Disable(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    NoteRunning(c);
    SafeCall(c, "Disabled", [&] { c.Disabled(); });
}

bool ObjectLifecycle::IsActive(const Component& c) {
    return !c.destroyed_ && c.owner_ && c.owner_->activeInHierarchy();
}

void ObjectLifecycle::ActivationChanged(GameObject& o, bool wasActive) {
    const bool now = o.activeInHierarchy();
    // Under an inactive parent, flipping the object's own flag changes nothing in effect, so no
    // callbacks are due.
    if (now == wasActive) return;
    ApplyActivation(o, now);
}

void ObjectLifecycle::ApplyActivation(GameObject& g, bool now) {
    // Children whose own flag is off keep their state; only the rest flips.
    if (g.destroyed_) return;
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        if (now) {
            // A Wake or Enabled of an earlier component may have switched the object off again;
            // the remaining ones must then not be enabled.
            if (!g.activeInHierarchy()) break;
            Wake(c);
            Enable(c);
        } else {
            Disable(c);
            // Stopped here and not in Disable, so Disable by itself leaves a component's routines
            // alone.
            routines_.StopAllOf(&c);
        }
    }
    const auto& children = g.transform().Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i]->gameObject().activeSelf_) ApplyActivation(children[i]->gameObject(), now);
}

// ---------------------------------------------------------------- destruction

void ObjectLifecycle::Destroy(GameObject* obj, float delay, double now) {
    if (!obj || obj->destroyed_) return;
    if (delay > 0) {
        // Keeps ids instead of pointers: the object may be gone before the time comes, and Find
        // then returns null.
        delayed_.push_back({now + delay, obj->instanceId_, 0});
        return;
    }
    // The same object may be queued twice; DestroyNow ignores one that is already destroyed.
    destroyQueue_.push_back(obj);
}

void ObjectLifecycle::Destroy(Component* c, float delay, double now) {
    if (!c || c->destroyed_) return;
    if (delay > 0) {
        // A delayed request reads the owner's id, so the component must already belong to an
        // object.
        delayed_.push_back({now + delay, c->owner_->instanceId_, c->instanceId_});
        return;
    }
    destroyComponentQueue_.push_back(c);
}

void ObjectLifecycle::DestroyImmediate(GameObject* obj) {
    if (obj) DestroyNow(*obj);
}

void ObjectLifecycle::DestroyImmediate(Component* c) {
    if (c) DestroyComponentNow(*c);
}

void ObjectLifecycle::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    // Disabled comes before Destroying, and both before destroyed_ is set, since Disable's
    // bookkeeping and the callbacks need a component that still counts as present. One that never
    // woke gets no Destroying.
    Disable(c);
    if (c.awoken_) SafeCall(c, "Destroying", [&] { c.Destroying(); });
    routines_.StopAllOf(&c);
    c.destroyed_ = true;
    NoteRunning(c);
    if (c.startQueued_) {
        auto it = std::find(startQueue_.begin(), startQueue_.end(), &c);
        // Blanked, not erased, because RunStarts may be walking this queue by index at this
        // moment.
        if (it != startQueue_.end()) *it = nullptr;
        c.startQueued_ = false;
    }
    if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
        components_[c.slot_] = nullptr;
        firstFreedComponent_ = std::min(firstFreedComponent_, c.slot_);
    }
    // An owner that is itself being destroyed needs no trimming, as its component list goes with
    // it.
    if (c.owner_ && !c.owner_->destroyed_) trimQueue_.push_back(c.owner_);
    compactPending_ = true;
}

void ObjectLifecycle::DestroyNow(GameObject& root) {
    if (root.destroyed_) return;
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    for (GameObject* o : all) {
        // Set before the object's component callbacks run, so a component added or a switch made
        // from them no longer triggers Wake or Enabled on this object.
        o->destroyed_ = true;
        firstFreedObject_ = std::min(firstFreedObject_, o->slot_);
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            DestroyComponentNow(*o->components_[i]);
    }
    // Nothing below may be touched again; drop the links and free at compaction.
    if (root.transform().Parent()) root.transform().SetParent(nullptr, false);
    for (GameObject* o : all) {
        byId_.erase(o->instanceId_);
        --liveObjects_;
    }
    compactPending_ = true;
}

void ObjectLifecycle::RunDestroyQueue(double now) {
    if (!delayed_.empty()) {
        for (std::size_t i = 0; i < delayed_.size();) {
            if (delayed_[i].at <= now + kTimeEpsilon) {
                // Copied and erased before anything is destroyed, because callbacks may append to
                // delayed_. The index stays put, since the next entry slides into this place.
                DelayedDestroy d = delayed_[i];
                delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
                if (GameObject* o = Find(d.objectId)) {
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
        // Taken out of the member first, so requests made by callbacks land in an empty queue and
        // are handled in the next round, not in the list being walked.
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (Component* c : comps) DestroyComponentNow(*c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : objs) DestroyNow(*o);
    }
}

void ObjectLifecycle::Compact() {
    if (!compactPending_) return;
    compactPending_ = false;
    routines_.Purge();
    // Components first: their owners' lists drop destroyed entries.
    for (GameObject* o : trimQueue_) {
        if (o->destroyed_) continue;  // goes whole below
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed_; }),
                 cs.end());
    }
    trimQueue_.clear();
    // Everything before the first freed slot stays put. With slots A, empty, C, D the write index
    // starts at 1: C moves to 1, D to 2, and the size becomes 3. If nothing was freed, SIZE_MAX is
    // clamped to the size and the loop does not run.
    std::size_t w = std::min(firstFreedComponent_, components_.size());
    firstFreedComponent_ = SIZE_MAX;
    for (std::size_t r = w; r < components_.size(); ++r) {
        if (!components_[r]) continue;
        components_[r]->slot_ = w;
        // The call bits must move with the pointer, or a component would get another one's calls.
        running_[w] = running_[r];
        components_[w++] = components_[r];
    }
    components_.resize(w);
    running_.resize(w);
    // Objects: release destroyed ones, children before parents.
    std::vector<std::shared_ptr<GameObject>> dead;
    w = std::min(firstFreedObject_, objects_.size());
    firstFreedObject_ = SIZE_MAX;
    for (std::size_t r = w; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        if (objects_[r]->destroyed_) {
            // Ownership moves to a local list, which keeps these objects in existence until their
            // transforms have been unlinked.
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
        // Walks a copy, because SetParent changes the list of children being read.
        for (Transform* c : std::vector<Transform*>(o.transform().Children()))
            c->SetParent(nullptr, false);
        o.transform().SetParent(nullptr, false);
    }
    dead.clear();
    startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), nullptr),
                      startQueue_.end());
}

// ---------------------------------------------------------------- the frame

void ObjectLifecycle::RunStarts() {
    // The size is read again on each turn, so components that a Start enables are started in this
    // same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        startQueue_[i] = nullptr;
        c->startQueued_ = false;
        // A component disabled since it was queued is skipped. Its startQueued_ flag is already
        // cleared, so the next Enable can queue it again.
        if (c->destroyed_ || c->started_ || !c->enableCalled_) continue;
        c->started_ = true;
        NoteRunning(*c);
        SafeCall(*c, "Start", [&] { c->Start(); });
    }
    startQueue_.clear();
}

void ObjectLifecycle::CallEachRunning(FrameCall call) {
    const auto bit = static_cast<std::uint8_t>(call);
    void (Component::*method)() = call == FrameCall::Step     ? &Component::Step
                                  : call == FrameCall::Update ? &Component::Update
                                                              : &Component::AfterUpdate;
    const char* what = call == FrameCall::Step     ? "Step"
                       : call == FrameCall::Update ? "Update"
                                                   : "AfterUpdate";
    // Repeats the call's bit in all eight bytes: a bit of 2 gives 0x0202020202020202. One AND then
    // tells whether any of eight slots wants the call.
    const std::uint64_t lanes = 0x0101010101010101ull * bit;
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Nearly every slot has nothing to call (pooled copies, droplets): eight at a time
        // past those.
        while (i + 8 <= n) {
            std::uint64_t eight;
            // Copied with memcpy because i need not be a multiple of eight, so the address may be
            // unaligned.
            std::memcpy(&eight, running_.data() + i, sizeof eight);
            if (eight & lanes) break;
            i += 8;
        }
        if (i >= n) break;
        if (!(running_[i] & bit)) continue;
        // Not null here: destruction zeroes the slot's bits before it empties the slot, and
        // Compact does not run during the pass.
        Component* c = components_[i];
        SafeCall(*c, what, [&] { (c->*method)(); });
        // The base version ran, which does nothing else: no more of this call for it.
        if (c->callsLeftToBase_ & bit) running_[i] &= static_cast<std::uint8_t>(~bit);
    }
}

// ---------------------------------------------------------------- scenes

void ObjectLifecycle::KeepAcrossScenes(GameObject* obj, Scene& kept) {
    if (!obj) return;
    // Climbs to the topmost parent, so passing a child moves the whole tree and never splits it
    // between scenes.
    GameObject* root = obj;
    while (root->transform().Parent()) root = &root->transform().Parent()->gameObject();
    std::vector<GameObject*> all;
    CollectSubtree(*root, all);
    for (GameObject* o : all) o->scene_ = &kept;
}

void ObjectLifecycle::ReleaseScene(Scene& s, Scene& kept) {
    // Destroyed objects keep their slots until Compact, so the sweep that follows gives them a
    // null scene; survivors are handed to `kept`.
    for (GameObject* root : s.GetRootGameObjects()) DestroyNow(*root);
    // Objects of this scene that were parented elsewhere stay; forget the scene in them.
    for (auto& o : objects_)
        if (o && o->scene_ == &s) o->scene_ = o->destroyed_ ? nullptr : &kept;
}

void ObjectLifecycle::Clear() {
    // Objects without a scene of their own (parented elsewhere and orphaned).
    for (auto& o : objects_)
        if (o && !o->destroyed_) DestroyNow(*o);
    routines_.StopAll();
    routines_.Purge();
    // Runs before the lists are emptied, so transforms are unlinked while the objects at both ends
    // of each link still exist.
    Compact();
    objects_.clear();
    components_.clear();
    running_.clear();
    byId_.clear();
    startQueue_.clear();
    destroyQueue_.clear();
    destroyComponentQueue_.clear();
    delayed_.clear();
    // The id counter is not reset, so an id kept from before the clear does not come to match a
    // newer object.
    liveObjects_ = 0;
}

}  // namespace engine
