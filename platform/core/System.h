#pragma once
// Systems: modules that run at fixed points of the frame (input, physics, tweens, render...).
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class Scene;

/// A module that runs at fixed points of the frame (input, physics, tweens, render...).
class System {
  public:
    virtual ~System() = default;
    /// Start of the frame, after scene loads: gather input, raise gestures.
    virtual void EarlyUpdate(Engine&) {}
    /// One fixed step of `dt` game seconds; contact callbacks are delivered in here.
    virtual void FixedStep(Engine&, float /*dt*/) {}
    /// After routines, before AfterUpdate: tweens, animation.
    virtual void AfterRoutines(Engine&) {}
    /// After destruction: draw and present.
    virtual void Render(Engine&) {}
    /// A scene is about to be unloaded (its objects still exist).
    virtual void SceneUnloading(Engine&, Scene&) {}
    /// Lower runs first within a stage.
    int order = 0;
};

/// The engine's systems, kept by order (equal orders run in the order they were added).
class SystemList {
  public:
    void Add(std::shared_ptr<System> s);
    void Remove(System* s);
    template <class T>
    T* Get() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    /// Calls `f(system)` on each; a system added meanwhile runs in the same pass.
    template <class F>
    void Each(F&& f) const {
        for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
    }

  private:
    std::vector<std::shared_ptr<System>> systems_;
};

}  // namespace engine
