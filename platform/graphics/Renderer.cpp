// The renderer base and the list of renderers in use.
#include "platform/graphics/Renderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"

namespace engine::graphics {

namespace {
std::vector<Renderer*>& Active() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
}  // namespace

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
    Active().push_back(this);
}

void Renderer::Disabled() {
    auto& v = Active();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::span<Renderer* const> ActiveRenderers() {
    return Active();
}

namespace {
std::size_t RenderersIn(const GameObject& o) {
    std::size_t n = 0;
    for (const auto& c : o.components()) n += dynamic_cast<const Renderer*>(c.get()) != nullptr;
    for (const Transform* child : o.transform().Children()) n += RenderersIn(child->gameObject());
    return n;
}
}  // namespace

void ReserveRenderersFor(const GameObject& templ, int copies) {
    if (copies <= 0) return;
    auto& v = Active();
    v.reserve(v.size() + RenderersIn(templ) * static_cast<std::size_t>(copies));
}

void CollectDrawOrder(const Camera& camera, std::vector<Renderer*>& out) {
    struct Entry {
        int queue, order;
        float depth;
        std::size_t index;  // enabled order, breaks ties so the sort needs no extra buffer
        Renderer* r;
    };
    static std::vector<Entry> entries;  // kept between frames: no allocation once warm
    entries.clear();
    const Vec3 eye = camera.transform().Position();
    const Vec3 fwd = camera.forward();
    const auto& active = Active();
    for (std::size_t i = 0; i < active.size(); ++i) {
        Renderer* r = active[i];
        entries.push_back({r->RenderQueue(), r->sortingOrder,
                           glm::dot(r->transform().Position() - eye, fwd), i, r});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.index < b.index;
    });
    out.clear();
    for (const Entry& e : entries) out.push_back(e.r);
}

}  // namespace engine::graphics
