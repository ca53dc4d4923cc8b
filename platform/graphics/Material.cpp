// Materials and the registry of named shared materials.
#include "platform/graphics/Material.h"

#include <map>

namespace engine::graphics {

namespace {
std::map<std::string, MaterialPtr>& Named() {
    static std::map<std::string, MaterialPtr> named;
    return named;
}
}  // namespace

MaterialPtr MakeMaterial(const Color& color, const std::string& name, MaterialRole role) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->name = name;
    m->role = role;
    return m;
}

void RegisterMaterial(const std::string& name, MaterialPtr material) {
    Named()[name] = std::move(material);
}

MaterialPtr FindMaterial(const std::string& name) {
    auto it = Named().find(name);
    return it == Named().end() ? nullptr : it->second;
}

std::string RegisteredNameOf(const Material* material) {
    if (!material) return {};
    for (const auto& [name, m] : Named())
        if (m.get() == material) return name;
    return {};
}

void ClearMaterialRegistry() {
    Named().clear();
}

}  // namespace engine::graphics
