/*
 * Maps layer names to slots in the engine's CoreState; looking up an unknown name also claims a
 * slot for it.
 */
#include "platform/core/Layers.h"

#include "platform/core/Engine.h"
#include "platform/core/State.h"

namespace engine::Layers {
namespace detail {
std::array<std::string, 32> DefaultNames() {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
}  // namespace detail

namespace {
// Returns a reference into the engine's own state, so a name written through it persists.
std::array<std::string, 32>& Names(Engine& engine) {
    return engine.context().FindOrEmplace<CoreState>().layers;
}
}  // namespace

int SlotOf(Engine& engine, std::string_view name) {
    auto& n = Names(engine);
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    // Reached only when no slot holds the name, so a name never gets a second slot. With the
    // default names, the first unknown one takes 8, although 3, 6 and 7 are empty.
    for (int i = 8; i < 32; ++i) {
        if (n[static_cast<size_t>(i)].empty()) {
            n[static_cast<size_t>(i)] = std::string(name);
            return i;
        }
    }
    return -1;
}

std::string NameOfSlot(Engine& engine, int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names(engine)[static_cast<size_t>(layer)];
}

int SlotOf(std::string_view name) {
    return SlotOf(Engine::Current(), name);
}

std::string NameOfSlot(int layer) {
    return NameOfSlot(Engine::Current(), layer);
}

}  // namespace engine::Layers
