#pragma once
// Systems: modules that run at fixed points of the frame (input, physics, tweens, render...).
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

}  // namespace engine
