#pragma once
// Tweens of scene objects: the adapters game code uses, tied to the object's life (a tween
// whose object is gone ends quietly). tween::Install gives the engine its TweenManager and a
// TweenSystem that advances it once a frame with the scaled frame time, after routines and
// before animation.
#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

namespace engine::tween {

/// Local scale to `uniform` on all three axes over `duration` seconds.
TweenHandle ScaleTo(GameObject* obj, float uniform, float duration);
/// Local scale to `scale` over `duration` seconds.
TweenHandle ScaleTo(GameObject* obj, const Vec3& scale, float duration);
/// Punches the local scale by `punch` and settles back on the scale it had at the start.
TweenHandle PunchScale(GameObject* obj, const Vec3& punch, float duration, int vibrato,
                       float elasticity);
/// World y of the object to `y` over `duration` seconds; x and z stay where they are.
TweenHandle MoveY(GameObject* obj, float y, float duration);
/// A float through a getter and setter, in `owner`'s engine and tied to its life.
TweenHandle FloatTo(std::function<float()> get, std::function<void(float)> set, float end,
                    float duration, Component& owner);

/// Advances the engine's tweens each frame; tween::Install adds it.
class TweenSystem : public System {
  public:
    TweenSystem() { order = 0; }
    void AfterRoutines(Engine& e) override {
        e.context().Get<TweenManager>().Update(e.time().delta);
    }
};

/// Settings of the tween module (none yet).
struct TweenDef {};
/// Gives the engine its TweenManager and a TweenSystem (once); returns the system.
TweenSystem& Install(Engine& engine, const TweenDef& def = {});

}  // namespace engine::tween
