#pragma once
// Internal: what the graphics module keeps for one engine, in the engine's context. Two
// engines in one process see neither each other's renderers, cameras nor materials.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/graphics/Fwd.h"
#include "platform/graphics/Material.h"

namespace engine::graphics::detail {

/// One renderer in CollectDrawOrder's sort.
struct DrawEntry {
    int queue, order;
    float depth;
    std::size_t index;  ///< enabled order, breaks ties so the sort needs no extra buffer
    Renderer* renderer;
};

struct State {
    /// Renderers drawn now (enabled, object active), in the order they were enabled.
    std::vector<Renderer*> renderers;
    /// CollectDrawOrder's sort, kept between frames: no allocation once warm.
    std::vector<DrawEntry> drawOrder;
    /// Cameras switched on, in the order they were.
    std::vector<Camera*> cameras;
    /// Materials shared by name across scene files.
    std::map<std::string, MaterialPtr> materials;
};

/// The engine's graphics state, made on first use.
inline State& StateOf(Engine& engine) {
    return engine.context().FindOrEmplace<State>();
}
/// The engine's graphics state, or null before anything used it.
inline State* FindState(Engine& engine) {
    return engine.context().Find<State>();
}

}  // namespace engine::graphics::detail
