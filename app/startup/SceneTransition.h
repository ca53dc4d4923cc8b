#pragma once
// The animated overlay that accompanies a change of scene. TranslateScene sets the
// animator's trigger "Translate"; the transition clip calls AnimEvent at its load point,
// which freezes the animation where it stands, loads the target scene through the scene
// loading service and lets the animation play on at its former speed once the load has
// completed. The scene thus changes while the overlay stands still.
//
// Authored: an Animator (TransitionAnimation) on the same object, with the trigger
// "Translate" and exactly one clip event "AnimEvent"; the object kept across loads
// (DontDestroy). See assets/resources/Templates/TransitionOverlay.json.
#include "app/startup/QuarroScene.h"
#include "platform/anim/Fwd.h"
#include "platform/core/Component.h"
#include "platform/core/Connection.h"

class SceneTransition : public engine::Component {
  public:
    /// The overlay that most recently ran its first frame (cleared when it is destroyed).
    static inline SceneTransition* Singleton = nullptr;
    /// Authored: the overlay's animation controller.
    engine::anim::Animator* TransitionAnimation = nullptr;

    /// Remembers `scene` as the target and sets the trigger "Translate"; nothing else
    /// happens until the animation reaches its load point. A later call before the load
    /// point replaces the target.
    void TranslateScene(QuarroScene scene);
    /// The load point, called by the transition clip: freezes the animation (speed 0),
    /// makes the scene loading service's completion restore the speed it had (in place of
    /// the previous transition's restore), and loads the target. Without a target (None) it does
    /// nothing: the animation plays on.
    void AnimEvent();

    /// First frame: publishes this overlay in Singleton.
    void Start() override;
    void Destroying() override;

  private:
    QuarroScene targetScene = QuarroScene::None;
    // The restore of the latest transition; it stays until the next one replaces it.
    engine::Connection speedRestore_;
};
