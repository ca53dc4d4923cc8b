#include "app/fx/CustomRenderQueue.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/graphics/Renderer.h"

void CustomRenderQueue::Start() {
    namespace gfx = engine::graphics;
    comparison = gfx::CompareFunction::Always;
    gfx::Renderer* renderer = gameObject().GetComponent<gfx::Renderer>();
    // Content fault: raised (the engine logs it and ends this call) rather than followed.
    if (!renderer) throw std::logic_error("CustomRenderQueue needs a renderer on its object");
    // A renderer without a material draws with the defaults; the copy starts from those.
    gfx::MaterialPtr copy =
        renderer->material ? renderer->material->Copy() : std::make_shared<gfx::Material>();
    copy->depthTest = comparison;
    renderer->material = std::move(copy);
}
