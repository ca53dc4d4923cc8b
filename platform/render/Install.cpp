// The render module's set-up verb.
#include <stdexcept>

#include "platform/core/Module.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/render/WindowInputSystem.h"

namespace engine::render {

// Adds the render systems once: a later call returns the existing RenderSystem and ignores its
// def. A missing renderer throws before anything is added. With a window, WindowInputSystem is
// added and synced before RenderSystem.
RenderSystem& Install(Engine& engine, const RenderDef& def) {
    if (RenderSystem* installed = engine.GetSystem<RenderSystem>()) return *installed;
    if (!def.renderer) throw std::logic_error("render::Install needs a renderer");
    if (def.window) {
        auto& input = AddSystemOnce<WindowInputSystem>(engine, *def.window);
        input.SyncScreenSize(engine);
    }
    return AddSystemOnce<RenderSystem>(engine, *def.renderer, def.window);
}

}  // namespace engine::render
