#pragma once
// Moves its own object (the camera, or a rig that carries it) vertically with a timed
// tween: the first-stage bar of a two-stage level calls MoveToPosY when it breaks, to bring
// the second stage into view.
#include "platform/core/Component.h"

class CameraController : public engine::Component {
  public:
    /// The instance, from its first frame on (null before, and once it is destroyed).
    static inline CameraController* singleton = nullptr;
    /// Authored: seconds a vertical move takes.
    float moveTimeY = 0;

    /// Tweens this object's world y to `posY` over moveTimeY seconds of game time (default
    /// easing); x and z stay. A second call starts a second tween on the same object.
    void MoveToPosY(float posY);

    void Start() override;
    void Destroying() override;
};
