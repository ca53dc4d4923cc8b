// The animatable properties: the object's own (placement, active flag) built in, those of
// other modules' components registered by them.
#include <memory>
#include <unordered_map>

#include "platform/anim/AnimInternal.h"
#include "platform/core/GameObject.h"

namespace engine::anim {
namespace {

using Registry = std::unordered_map<std::string, std::unique_ptr<PropertyDesc>>;

// Adapts accessors that need only the object to the signature shared with component properties.
// find stays empty, which tells the Animator that there is no component to look up.
void AddObjectProperty(Registry& r, const std::string& name, bool stepped,
                       std::function<float(GameObject&)> get,
                       std::function<void(GameObject&, float)> set) {
    auto d = std::make_unique<PropertyDesc>();
    d->name = name;
    d->stepped = stepped;
    d->get = [get](GameObject& o, Component*) { return get(o); };
    d->set = [set](GameObject& o, Component*, float v) { set(o, v); };
    r[name] = std::move(d);
}

// Adds ten entries: position, scale and rotation for each of three axes, plus "active".
void AddBuiltIns(Registry& r) {
    for (int axis = 0; axis < 3; ++axis) {
        // Indexing the literal picks one letter: axis 1 gives ".y", hence "position.y".
        const std::string suffix = std::string(".") + "xyz"[axis];
        AddObjectProperty(
            r, "position" + suffix, false,
            [axis](GameObject& o) { return o.transform().LocalPosition()[axis]; },
            [axis](GameObject& o, float v) {
                // The whole vector is read and one axis replaced, so curves on other axes keep
                // what they have already written.
                Vec3 p = o.transform().LocalPosition();
                p[axis] = v;
                o.transform().SetLocalPosition(p);
            });
        AddObjectProperty(
            r, "scale" + suffix, false,
            [axis](GameObject& o) { return o.transform().LocalScale()[axis]; },
            [axis](GameObject& o, float v) {
                Vec3 s = o.transform().LocalScale();
                s[axis] = v;
                o.transform().SetLocalScale(s);
            });
        // Read-modify-write of Euler angles: exact for one animated axis, and for several
        // while x stays within -90..90.
        AddObjectProperty(
            r, "rotation" + suffix, false,
            [axis](GameObject& o) {
                return EulerDegreesFromQuat(o.transform().LocalRotation())[axis];
            },
            [axis](GameObject& o, float v) {
                Vec3 e = EulerDegreesFromQuat(o.transform().LocalRotation());
                e[axis] = v;
                o.transform().SetLocalRotation(QuatFromEulerDegrees(e));
            });
    }
    AddObjectProperty(
        r, "active", true, [](GameObject& o) { return o.activeSelf() ? 1.0f : 0.0f; },
        [](GameObject& o, float v) { o.SetActive(v >= 0.5f); });
}

// Built on first use, so the built-ins are present before another module's registration, even one
// made during static initialisation. AddBuiltIns fills a local map because calling Properties()
// from there would re-enter the initialisation.
Registry& Properties() {
    static Registry r = [] {
        Registry built;
        AddBuiltIns(built);
        return built;
    }();
    return r;
}

}  // namespace

namespace detail {
// The wrapped accessors dereference the component, so callers must obtain it through find and skip
// the property when there is none. A name registered again replaces the earlier entry, built-ins
// included.
void AddProperty(const std::string& name, bool stepped, std::function<Component*(GameObject&)> find,
                 std::function<float(Component&)> get, std::function<void(Component&, float)> set) {
    auto d = std::make_unique<PropertyDesc>();
    d->name = name;
    d->stepped = stepped;
    d->find = std::move(find);
    d->get = [get = std::move(get)](GameObject&, Component* c) { return get(*c); };
    d->set = [set = std::move(set)](GameObject&, Component* c, float v) { set(*c, v); };
    Registry& r = Properties();
    if (auto it = r.find(name); it != r.end())
        *it->second = std::move(*d);  // keep the address: bindings point at it
    else
        r[name] = std::move(d);
}
}  // namespace detail

// The registry owns each descriptor through a unique_ptr, so the returned address survives later
// insertions and rehashing.
const PropertyDesc* FindProperty(const std::string& name) {
    const Registry& r = Properties();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second.get();
}

bool HasAnimProperty(const std::string& name) {
    return FindProperty(name) != nullptr;
}

// An empty path gives root itself. For "Arm/Hand" the first live child named "Arm" is taken, then
// "Hand" is sought below it; a second "Arm" is not tried if that fails. Empty parts, as in "/Arm"
// or "Arm//Hand", find nothing.
GameObject* FindChild(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (name.empty()) return nullptr;
        GameObject* found = nullptr;
        for (Transform* child : at->transform().Children()) {
            GameObject& g = child->gameObject();
            if (!g.IsDestroyed() && g.name() == name) {
                found = &g;
                break;
            }
        }
        if (!found) return nullptr;
        at = found;
        // Must come before the prefix is removed: npos + 1 wraps to 0, which would leave the last
        // name in path to be looked up again.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        if (path.empty()) return nullptr;  // a trailing '/'
    }
    return at;
}

}  // namespace engine::anim
