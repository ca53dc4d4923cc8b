/*
 * Flattens a template hierarchy into two lists, objects and components, and replays them to make
 * copies. Prepare fills the lists through Add and yields null at the first component that is
 * unregistered or has a field without a copier. MakeUnborn runs a short-lived PrototypeCopy, which
 * stores each copy at the index of its source, so a reference can be mapped by position. The lists
 * hold plain pointers into the template, which must therefore outlive them.
 */
#include "platform/assets/Prototype.h"

#include <typeindex>

#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"

namespace engine::assets {

// One copy being made: the template's objects and components beside theirs. Templates
// are small (a droplet is one object), so references are found by a plain search.
class PrototypeCopy final : public CopyContext {
  public:
    explicit PrototypeCopy(const Prototype& p) : p_(p) {
        objects_.reserve(p.objects_.size());
        components_.reserve(p.components_.size());
    }

    GameObject* CopyOf(const GameObject* o) const override {
        // Bounded by the copies made so far, which may be fewer than the planned objects while
        // Make is still creating them.
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (p_.objects_[i].source == o) return objects_[i];
        return nullptr;
    }
    Component* CopyOf(const Component* c) const override {
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (p_.components_[i].source == c) return components_[i];
        return nullptr;
    }

    GameObject* Make(Scene* scene) {
        Engine& e = scene->engine();
        for (const Prototype::ObjectPlan& plan : p_.objects_) {
            const GameObject& from = *plan.source;
            GameObject* o = e.CreateUnborn(from.name(), scene);
            o->SetActive(from.activeSelf());
            o->SetLayer(from.layer());
            Transform& t = o->transform();
            t.SetLocalPosition(from.transform().LocalPosition());
            t.SetLocalRotation(from.transform().LocalRotation());
            t.SetLocalScale(from.transform().LocalScale());
            // The parent comes earlier in the list, so its copy already exists; false keeps the
            // local placement set above.
            if (plan.parent >= 0) t.SetParent(&objects_[plan.parent]->transform(), false);
            objects_.push_back(o);
            for (std::size_t k = 0; k < plan.componentCount; ++k) {
                const Prototype::ComponentPlan& cp = p_.components_[plan.firstComponent + k];
                Component* c = o->AddComponentShared(cp.type->create());
                c->SetEnabled(cp.source->enabled());
                components_.push_back(c);
            }
        }
        // Fields once every object and component exists, so references find their copies.
        for (std::size_t i = 0; i < p_.components_.size(); ++i) {
            const Prototype::ComponentPlan& cp = p_.components_[i];
            for (const FieldDesc& f : cp.type->fields) f.copy(*components_[i], *cp.source, *this);
        }
        return objects_.front();
    }

  private:
    const Prototype& p_;
    std::vector<GameObject*> objects_;
    std::vector<Component*> components_;
};

std::unique_ptr<const Prototype> Prototype::Prepare(const GameObject& original) {
    // The constructor is private, out of reach of std::make_unique.
    std::unique_ptr<Prototype> p(new Prototype());
    if (!p->Add(original, -1)) return nullptr;
    return p;
}

// The hierarchy in the order a written file lists it: each object before its children,
// children in order.
bool Prototype::Add(const GameObject& o, int parent) {
    const int index = static_cast<int>(objects_.size());
    // For a root with two components and a child with one, the root gets parent -1, first 0, count
    // 2, and the child parent 0, first 2, count 1.
    ObjectPlan plan{&o, parent, components_.size(), 0};
    for (const auto& c : o.components()) {
        if (c->IsDestroyed()) continue;
        const TypeDesc* type = Registry::Get().Find(TypeOf(*c));
        if (!type) return false;
        for (const FieldDesc& f : type->fields)
            if (!f.copy) return false;
        components_.push_back({c.get(), type});
        ++plan.componentCount;
    }
    // Pushed before the children are visited, so the plan lands at the index they are given as
    // their parent.
    objects_.push_back(plan);
    for (const Transform* child : o.transform().Children())
        if (!Add(child->gameObject(), index)) return false;
    return true;
}

GameObject* Prototype::MakeUnborn(Scene* scene) const {
    return PrototypeCopy(*this).Make(scene);
}

}  // namespace engine::assets
