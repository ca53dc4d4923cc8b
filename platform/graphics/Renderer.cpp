// The renderer base and the list of renderers in use.
#include "platform/graphics/Renderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/State.h"

namespace engine::graphics {

// Keeps the per-engine list of enabled renderers and turns it into a draw order for a camera.
// Enabled and Disabled add and remove entries in detail::State, and CollectDrawOrder sorts a copy
// of that list by the queue, sorting order and depth of each renderer. The small getters take
// their answer from the material, or from a default when there is none.
Color Renderer::DrawColor() const {
    return material ? material->color * color : color;
}

int Renderer::RenderQueue() const {
    if (material) return material->renderQueue;
    const bool blends = kind() == RendererKind::Text || kind() == RendererKind::Particles;
    return blends ? kQueueTransparent : kQueueGeometry;
}

CompareFunction Renderer::DepthTest() const {
    return material ? material->depthTest : CompareFunction::LessEqual;
}

BlendMode Renderer::Blend() const {
    return material ? material->blendMode : BlendMode::Opaque;
}

void Renderer::Enabled() {
    detail::StateOf(engine()).renderers.push_back(this);
}

void Renderer::Disabled() {
    detail::State* s = detail::FindState(engine());
    if (!s) return;  // the engine's state is already gone
    auto& v = s->renderers;
    // Removal keeps the others in sequence, which matters because CollectDrawOrder breaks ties by
    // list position.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::span<Renderer* const> ActiveRenderers(Engine& engine) {
    const detail::State* s = detail::FindState(engine);
    // The span looks straight into the live list, so enabling or disabling a renderer while
    // walking it can invalidate it.
    return s ? std::span<Renderer* const>(s->renderers) : std::span<Renderer* const>();
}

namespace {
// Counts the whole subtree, switched-off renderers included, since a copy may enable them later.
std::size_t RenderersIn(const GameObject& o) {
    std::size_t n = 0;
    for (const auto& c : o.components()) n += dynamic_cast<const Renderer*>(c.get()) != nullptr;
    for (const Transform* child : o.transform().Children()) n += RenderersIn(child->gameObject());
    return n;
}
}  // namespace

void ReserveRenderersFor(const GameObject& templ, int copies) {
    if (copies <= 0) return;
    auto& v = detail::StateOf(templ.engine()).renderers;
    // Raises only the capacity: with 10 listed and 3 renderers in the template, 4 copies make room
    // for 22.
    v.reserve(v.size() + RenderersIn(templ) * static_cast<std::size_t>(copies));
}

void CollectDrawOrder(const Camera& camera, std::vector<Renderer*>& out) {
    using Entry = detail::DrawEntry;
    detail::State& state = detail::StateOf(camera.engine());
    // The buffer lives in the engine's state, so its memory is reused from call to call.
    std::vector<Entry>& entries = state.drawOrder;
    entries.clear();
    const Vec3 eye = camera.transform().Position();
    const Vec3 fwd = camera.forward();
    const auto& active = state.renderers;
    for (std::size_t i = 0; i < active.size(); ++i) {
        Renderer* r = active[i];
        entries.push_back({r->RenderQueue(), r->sortingOrder,
                           glm::dot(r->transform().Position() - eye, fwd), i, r});
    }
    // std::sort is not stable, so the list index settles ties and keeps equal renderers from
    // swapping between frames.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.index < b.index;
    });
    out.clear();
    for (const Entry& e : entries) out.push_back(e.renderer);
}

}  // namespace engine::graphics
