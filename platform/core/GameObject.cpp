/*
 * Holds an object's active state and component list, and hands changes to the engine's
 * ObjectLifecycle once the object is live.
 */
#include "platform/core/GameObject.h"

#include "platform/core/EngineParts.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag flips, because the lifecycle compares the old effective state with the
    // new one.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    if (live_ && !destroyed_) engine_->parts_->lifecycle.ActivationChanged(*this, was);
}

Component* GameObject::AddComponentShared(std::shared_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    ObjectLifecycle& objects = engine_->parts_->lifecycle;
    objects.Register(*raw);
    if (live_ && !destroyed_ && activeInHierarchy()) {
        objects.Wake(*raw);
        // Checked after Wake, which may have disabled or destroyed the component.
        if (raw->enabled_ && !raw->destroyed_) objects.Enable(*raw);
    }
    return raw;
}

}  // namespace engine
