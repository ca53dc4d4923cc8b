#include "platform/core/Layers.h"

#include <array>

namespace engine::Layers {
namespace {
std::array<std::string, 32> Defaults() {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = Defaults();
    return names;
}
}  // namespace

int SlotOf(std::string_view name) {
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    for (int i = 8; i < 32; ++i) {
        if (n[static_cast<size_t>(i)].empty()) {
            n[static_cast<size_t>(i)] = std::string(name);
            return i;
        }
    }
    return -1;
}

std::string NameOfSlot(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[static_cast<size_t>(layer)];
}

void Reset() {
    Names() = Defaults();
}

}  // namespace engine::Layers
