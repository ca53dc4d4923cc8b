#pragma once
// Scene objects: a name, an active flag, a layer, a unique integer identity, a transform
// and a list of components.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fwd.h"
#include "platform/core/Transform.h"

namespace engine {

class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int Id() const { return instanceId_; }
    /// The engine that made the object and runs its lifecycle.
    Engine& engine() const { return *engine_; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// The object's own flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active and every parent active.
    bool activeInHierarchy() const;
    /// Switches the object; components get Enabled/Disabled (and Wake on first activation).
    void SetActive(bool active);

    Scene* scene() const { return scene_; }
    bool IsDestroyed() const { return destroyed_; }

    /// Adds a component; on a live active object it wakes and is enabled at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponentShared(std::move(c));
        return raw;
    }
    Component* AddComponentShared(std::shared_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    }
    /// First component of type T on this object or below it (depth first).
    template <class T>
    T* GetComponentBelow(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->gameObject().template GetComponentBelow<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentAbove() {
        for (Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->gameObject().template GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    /// True once the engine has run (or will run) its lifecycle; objects that a loader is
    /// still building are not live yet.
    bool isLive() const { return live_; }

  private:
    friend class ObjectLifecycle;

    Engine* engine_ = nullptr;  // set by the engine when it makes the object
    std::string name_;
    int instanceId_ = 0;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool live_ = false;
    bool destroyed_ = false;
    std::size_t slot_ = 0;  // index in the engine's object list
    Scene* scene_ = nullptr;
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace engine
