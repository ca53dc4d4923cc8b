#pragma once
// Scenes and their loading: by name or build index, synchronously (at the start of the
// next frame) or asynchronously with progress 0..1, an is-done flag and an
// allow-activation switch. Loading runs in two steps: the scene's content is read (progress
// reaches 0.9) and then, once activation is allowed, the scene replaces the others
// (single mode) or joins them (additive).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fwd.h"

namespace engine {

enum class LoadMode { Single, Additive };

class Scene {
  public:
    const std::string& name() const { return name_; }
    /// Position in the build list, -1 for scenes outside it.
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    /// Root objects of the scene, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    /// The engine the scene belongs to.
    Engine& engine() const { return *engine_; }

    /// Whatever the service container keeps per scene (its scene container).
    std::shared_ptr<void> userData;

  private:
    friend class SceneLoader;
    std::string name_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = false;
    Engine* engine_ = nullptr;
};

/// One scene load in progress.
class SceneLoad {
  public:
    /// 0 while reading, 0.9 once read and waiting to activate, 1 when done.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// False when the scene could not be found or read.
    bool succeeded() const { return ok_; }
    /// While false the read scene waits at 0.9 and does not replace the others.
    bool allowSceneActivation = true;
    /// Called once when the load has finished, after the scene became active.
    std::function<void(SceneLoad&)> completed;

  private:
    friend class SceneLoader;
    std::string sceneName_;
    LoadMode mode_ = LoadMode::Single;
    bool immediate_ = false;  // synchronous load: read and activate in one step
    bool read_ = false;
    std::shared_ptr<void> content_;
    std::int64_t createdFrame_ = 0;
    float progress_ = 0;
    bool done_ = false;
    bool ok_ = true;
};

/// Where scene content comes from: scene files, or scenes built in code for tests.
class SceneSource {
  public:
    virtual ~SceneSource() = default;
    virtual bool Has(const std::string& name) const = 0;
    /// Reads the scene's content (may throw with a one-line reason).
    virtual std::shared_ptr<void> Read(const std::string& name) = 0;
    /// Creates the scene's objects from what Read returned; they are not live yet.
    virtual void Build(const std::shared_ptr<void>& content, Scene& into) = 0;
};

}  // namespace engine
