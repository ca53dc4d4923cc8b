/*
 * Holds one descriptor per registered component name and finds it by name, as files give it, or by
 * C++ type, as live components have it.
 */
#include "platform/assets/Registry.h"

namespace engine::assets {

Registry& Registry::Get() {
    static Registry r;
    return r;
}

TypeDesc& Registry::Add(const std::string& name, std::type_index type,
                        std::function<std::shared_ptr<Component>()> create) {
    // Registering a name again reuses its descriptor and replaces only create here, so pointers
    // handed out earlier stay valid.
    if (auto it = byName_.find(name); it != byName_.end()) {
        it->second->create = std::move(create);
        return *it->second;
    }
    auto d = std::make_unique<TypeDesc>();
    d->name = name;
    d->type = type;
    d->create = std::move(create);
    TypeDesc* raw = d.get();
    types_.push_back(std::move(d));
    byName_[name] = raw;
    byType_[type] = raw;
    return *raw;
}

const TypeDesc* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeDesc* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace engine::assets
