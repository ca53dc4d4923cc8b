// The render module's set-up verb.
#include <stdexcept>

#include "platform/core/Module.h"
#include "platform/display/RenderSystem.h"
#include "platform/display/WindowInputSystem.h"
#include "platform/render/Window.h"

namespace engine::display {

RenderSystem& Install(Engine& engine, const DisplayDef& def) {
    // A repeated call returns the system already there and ignores the new def, even one without a
    // renderer.
    if (RenderSystem* installed = engine.GetSystem<RenderSystem>()) return *installed;
    if (!def.renderer) throw std::logic_error("display::Install needs a renderer");
    // Without a window no input system is added, and the render system draws without presenting.
    if (def.window) {
        auto& input = AddSystemOnce<WindowInputSystem>(engine, *def.window);
        input.SyncScreenSize(engine);
    }
    return AddSystemOnce<RenderSystem>(engine, *def.renderer, def.window);
}

}  // namespace engine::display
