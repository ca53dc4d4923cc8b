#pragma once
// The core module's per-engine state, kept in the engine's context (internal to core).
#include <array>
#include <string>

namespace engine {

namespace Layers::detail {
/// The built-in layer names by slot ("Default", "UI"...).
std::array<std::string, 32> DefaultNames();
}  // namespace Layers::detail

struct CoreState {
    /// Layer names by slot: the built-in ones, then those given out at run time.
    std::array<std::string, 32> layers = Layers::detail::DefaultNames();
};

}  // namespace engine
