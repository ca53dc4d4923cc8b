#pragma once
// A template prepared once for making many copies. Preparing walks the template's
// hierarchy and looks up each component's type and field copiers; a copy is then made by
// creating the same objects and components and copying the template's field values into
// them (FieldCopy.h), instead of building the template's file again for every copy.
// Templates with a field that has no direct copy (meshes, custom fields) are not
// prepared: their copies are built from the file, which is then the cheaper way.
//
// The template must not change while the prototype is used: resource templates never do.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Fwd.h"

namespace engine::assets {

struct FieldDesc;
struct TypeDesc;

class Prototype {
  public:
    /// Prepares copies of `original`; none when a field of it has no direct copy or a
    /// component type is not registered.
    static std::unique_ptr<const Prototype> Prepare(const GameObject& original);

    /// A copy in `scene` that is not live yet (the caller activates it).
    [[nodiscard]] GameObject* MakeUnborn(Scene* scene) const;

  private:
    struct ComponentPlan {
        const Component* source = nullptr;
        const TypeDesc* type = nullptr;
    };
    struct ObjectPlan {
        const GameObject* source = nullptr;
        int parent = -1;  // index in objects_, -1 for the root
        std::size_t firstComponent = 0;
        std::size_t componentCount = 0;
    };
    friend class PrototypeCopy;
    Prototype() = default;
    bool Add(const GameObject& o, int parent);

    std::vector<ObjectPlan> objects_;  // the root first, parents before children
    std::vector<ComponentPlan> components_;
};

}  // namespace engine::assets
