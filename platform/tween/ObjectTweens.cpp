/*
 * Builds tweens on a scene object's transform, or on a float reached through callbacks, by handing
 * getters and setters to the engine's TweenManager. The transform lambdas hold a bare pointer, so
 * each tween also gets the object's life as its target, which the pool tests before a step or a
 * completing Kill calls them. A null object yields a dead handle. Install must come first, since
 * Tweens throws without a manager.
 */
#include "platform/tween/ObjectTweens.h"

#include "platform/core/Module.h"

namespace engine::tween {
namespace {
// The shared pointer made here is gone on return, so a tween never keeps its object alive.
std::weak_ptr<const void> Life(GameObject* obj) {
    return std::static_pointer_cast<const void>(obj->shared_from_this());
}
}  // namespace

TweenHandle ScaleTo(GameObject* obj, float uniform, float duration) {
    return ScaleTo(obj, Vec3(uniform), duration);
}

TweenHandle ScaleTo(GameObject* obj, const Vec3& scale, float duration) {
    if (!obj) return {};
    Transform* t = &obj->transform();
    return Tweens(obj->engine())
        .To<glm::vec3>([t] { return t->LocalScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); },
                       scale, duration)
        .SetTarget(Life(obj));
}

TweenHandle PunchScale(GameObject* obj, const Vec3& punch, float duration, int vibrato,
                       float elasticity) {
    if (!obj) return {};
    Transform* t = &obj->transform();
    return Tweens(obj->engine())
        .Punch<glm::vec3>([t] { return t->LocalScale(); },
                          [t](glm::vec3 v) { t->SetLocalScale(v); }, punch, duration, vibrato,
                          elasticity)
        .SetTarget(Life(obj));
}

TweenHandle MoveY(GameObject* obj, float y, float duration) {
    if (!obj) return {};
    Transform* t = &obj->transform();
    return Tweens(obj->engine())
        .To<float>([t] { return t->Position().y; },
                   [t](float v) {
                       // Read afresh at each step, so changes others make to x and z meanwhile
                       // survive.
                       Vec3 p = t->Position();
                       p.y = v;
                       t->SetPosition(p);
                   },
                   y, duration)
        .SetTarget(Life(obj));
}

TweenHandle FloatTo(std::function<float()> get, std::function<void(float)> set, float end,
                    float duration, Component& owner) {
    auto h = Tweens(owner.engine()).To<float>(std::move(get), std::move(set), end, duration);
    h.SetTarget(std::static_pointer_cast<const void>(owner.shared_from_this()));
    return h;
}

TweenSystem& Install(Engine& engine, const TweenDef&) {
    // A repeated Install keeps the manager that existing handles point to.
    if (!engine.context().Find<TweenManager>()) engine.context().Emplace<TweenManager>();
    return AddSystemOnce<TweenSystem>(engine);
}

}  // namespace engine::tween
