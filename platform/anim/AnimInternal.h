#pragma once
// Internals of the animation module shared by its source files.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/anim/Anim.h"

namespace engine::anim {

/// How one animatable property is found, read and written.
struct PropertyDesc {
    std::string name;
    bool stepped = false;
    /// The component the property belongs to; empty for properties of the object itself.
    std::function<Component*(GameObject&)> find;
    std::function<float(GameObject&, Component*)> get;
    std::function<void(GameObject&, Component*, float)> set;
};

/// The property registered as `name`; null when none.
const PropertyDesc* FindProperty(const std::string& name);

/// The object at `path` (child names joined by '/') below `root`; `root` for "".
GameObject* FindChild(GameObject& root, std::string_view path);

/// Calls the receivers of event `function` on every component of `obj`; returns how many
/// components received it. A receiver that throws is logged and the others still run.
int DispatchEvent(GameObject& obj, const std::string& function);

/// A fault in a clip or controller: the field (e.g. "states[1].clip.curves[0].path") and
/// what is wrong with it.
struct Issue {
    std::string field;
    std::string message;
};

/// Checks a clip on its own: length, key order, property and event names.
std::optional<Issue> CheckClip(const Clip& clip);
/// Checks a whole graph; with `owner`, also that every curve's child and component exist.
std::optional<Issue> CheckController(const AnimatorController& c, GameObject* owner);

namespace detail {
/// One curve of the current state tied to the object (and component) it animates.
struct CurveBinding {
    const Curve* curve = nullptr;
    const PropertyDesc* property = nullptr;
    Interpolation mode = Interpolation::Linear;
    std::weak_ptr<GameObject> object;
    std::weak_ptr<Component> component;  // empty for properties of the object itself
};
}  // namespace detail

/// The loader's way into an Animator: it fills the graph field by field, then applies it.
struct AnimatorAccess {
    static AnimatorController& Edit(Animator& a) { return a.controller_; }
    static void Apply(Animator& a) { a.ApplyController(); }
};

}  // namespace engine::anim
