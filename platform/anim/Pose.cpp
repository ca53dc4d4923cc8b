// Animator pose: ties the current state's curves to objects and writes their values.
#include "platform/anim/AnimInternal.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace engine::anim {

// Rebuilds bindings_ from nothing for the current state. A curve whose property, object or
// component is not found is left out, so positions in bindings_ need not match those in the clip.
// Curves and properties are held by plain pointers and must keep their addresses while bound;
// objects and components are held weakly.
void Animator::ResolveBindings() {
    bindingsStale_ = false;
    bindings_.clear();
    if (current_ < 0) return;
    const AnimatorState& state = controller_.states[static_cast<std::size_t>(current_)];
    if (!state.clip) return;
    const std::vector<Curve>& curves = state.clip->curves;
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const Curve& curve = curves[k];
        // warned_ is one flat list for all states: with an offset of 5, curve 2 uses slot 7. The
        // flags are not cleared here, so binding the state again does not repeat a warning.
        char& warned = warned_[warnOffset_[static_cast<std::size_t>(current_)] + k];
        auto skip = [&](const std::string& why) {
            if (warned) return;
            warned = 1;
            log::Warning("Animator on '" + gameObject().name() + "': state '" + state.name +
                         "': " + why + " for curve '" + curve.property + "'; the curve is skipped");
        };
        const PropertyDesc* property = FindProperty(curve.property);
        if (!property) {
            skip("unknown property");
            continue;
        }
        GameObject* target = FindChild(gameObject(), curve.path);
        if (!target) {
            skip("no child '" + curve.path + "'");
            continue;
        }
        detail::CurveBinding b;
        b.curve = &curve;
        b.property = property;
        // A stepped property overrides the authored interpolation, so an on/off value is not
        // blended between keys.
        b.mode = property->stepped ? Interpolation::Step : curve.interpolation;
        b.object = target->weak_from_this();
        if (property->find) {
            Component* c = property->find(*target);
            if (!c) {
                skip("no component on '" + target->name() + "'");
                continue;
            }
            b.component = c->weak_from_this();
        }
        bindings_.push_back(std::move(b));
    }
}

void Animator::ApplyPose() {
    dirty_ = false;
    if (bindingsStale_) ResolveBindings();
    const float t = static_cast<float>(time_);
    // Taken before the first write. If a setter's callbacks change serial_, t and i belong to an
    // earlier pose and the loop must stop.
    const unsigned serial = serial_;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const detail::CurveBinding& b = bindings_[i];
        const std::shared_ptr<GameObject> object = b.object.lock();
        if (!object || object->IsDestroyed()) continue;
        std::shared_ptr<Component> component;
        // Properties without find belong to the object itself; their get and set receive a null
        // component.
        if (b.property->find) {
            component = b.component.lock();
            if (!component || component->IsDestroyed()) continue;
        }
        const float value = EvaluateCurve(*b.curve, b.mode, t);
        // Unchanged values are not written: a held pose leaves transforms (and their
        // versions) alone.
        if (b.property->get(*object, component.get()) == value) continue;
        b.property->set(*object, component.get(), value);
        // A setter may switch objects on or off, whose callbacks may destroy us or Play.
        if (IsDestroyed() || serial != serial_) return;
    }
}

}  // namespace engine::anim
