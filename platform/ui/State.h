#pragma once
// The ui module's per-engine state, kept in the engine's context (internal to the module).
#include <vector>

namespace engine::ui {

class Canvas;

struct UiState {
    /// Enabled canvases in the order they were enabled; sorted by sortOrder when read.
    std::vector<Canvas*> canvases;
};

}  // namespace engine::ui
