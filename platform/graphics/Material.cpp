// Materials and the registry of named shared materials.
#include "platform/graphics/Material.h"

#include "platform/graphics/State.h"

namespace engine::graphics {

// Makes materials and keeps them by name in the engine's state; both lookups treat an engine
// without that state as one with nothing registered.
MaterialPtr MakeMaterial(const Color& color, const std::string& name, MaterialRole role) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->name = name;
    m->role = role;
    return m;
}

void RegisterMaterial(Engine& engine, const std::string& name, MaterialPtr material) {
    detail::StateOf(engine).materials[name] = std::move(material);
}

MaterialPtr FindMaterial(Engine& engine, const std::string& name) {
    const detail::State* s = detail::FindState(engine);
    if (!s) return nullptr;
    auto it = s->materials.find(name);
    return it == s->materials.end() ? nullptr : it->second;
}

std::string RegisteredNameOf(Engine& engine, const Material* material) {
    const detail::State* s = detail::FindState(engine);
    if (!material || !s) return {};
    // Compares pointers, not values, so an equal copy is not found. A material registered under
    // two names yields whichever the map reaches first.
    for (const auto& [name, m] : s->materials)
        if (m.get() == material) return name;
    return {};
}

}  // namespace engine::graphics
