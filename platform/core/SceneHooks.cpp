/*
 * Keeps hooks in the order added and lets them add or remove hooks while running. Removal during a
 * run only empties the entry, and the outermost Run erases the empties, so indexes stay valid in
 * nested runs too.
 */
#include "platform/core/SceneHooks.h"

#include <algorithm>

namespace engine {

SceneHookHandle SceneHookList::Add(Hook hook) {
    if (!hook) return {};
    hooks_.push_back({++lastId_, std::move(hook)});
    return SceneHookHandle{lastId_};
}

void SceneHookList::Remove(SceneHookHandle handle) {
    auto it = std::find_if(hooks_.begin(), hooks_.end(),
                           [&](const Entry& e) { return e.id == handle.id; });
    if (it == hooks_.end()) return;
    if (running_ > 0)
        it->hook = nullptr;  // the running loop still indexes the list
    else
        hooks_.erase(it);
}

void SceneHookList::Run(Scene& scene) {
    ++running_;
    const std::size_t n = hooks_.size();
    try {
        for (std::size_t i = 0; i < n; ++i) {
            if (!hooks_[i].hook) continue;
            // Called through a copy, since a hook that removes itself would otherwise destroy the
            // function being executed.
            Hook hook = hooks_[i].hook;  // the list may grow or shrink under the call
            hook(scene);
        }
    } catch (...) {
        --running_;
        throw;
    }
    if (--running_ == 0)
        hooks_.erase(
            std::remove_if(hooks_.begin(), hooks_.end(), [](const Entry& e) { return !e.hook; }),
            hooks_.end());
}

}  // namespace engine
