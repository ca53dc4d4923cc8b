// The UI layer: a portrait reference canvas scaled to the frame, drawn over the world
// without depth. Canvas units run right and down from the top-left corner.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ScreenSpace.h"
#include "platform/render/RendererImpl.h"

namespace engine::render {

void Renderer::BeginUI(float referenceWidth, float referenceHeight, float match,
                       float widestAspect) {
    BeginUI(MatchScale(glm::vec2(impl_->frameSize), {referenceWidth, referenceHeight}, match,
                       widestAspect));
}

void Renderer::BeginUI(float pixelsPerUnit) {
    Impl& m = *impl_;
    // The lower bound keeps the divisions by uiScale here, in UICanvasSize and in ScreenToCanvas
    // finite for a zero or negative argument.
    m.uiScale = std::max(pixelsPerUnit, 1e-6f);
    const glm::vec2 canvas = glm::vec2(m.frameSize) / m.uiScale;
    // Bottom is canvas.y and top is 0, so y grows downwards. A 1080x1920 frame at 2 pixels per
    // unit gives a 540x960 canvas. The rects and circles below are added with this camera, so
    // BeginUI has to come before them.
    m.uiCamera = m.AddCamera(glm::mat4(1.0f), glm::ortho(0.0f, canvas.x, canvas.y, 0.0f));
}

glm::vec2 Renderer::UICanvasSize() const {
    return glm::vec2(impl_->frameSize) / impl_->uiScale;
}

glm::vec2 Renderer::ScreenToCanvas(glm::vec2 pixel) const {
    return FlipScreenY(pixel, static_cast<float>(impl_->frameSize.y)) / impl_->uiScale;
}

void Renderer::DrawUIRect(const Rect& rect, const ShapeStyle& style, float cornerRadius,
                          float fillAmount) {
    Impl& m = *impl_;
    const glm::vec2 half = glm::abs(rect.size) * 0.5f;
    const glm::vec2 center = rect.min + half;
    const float r = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    // Horizontal cut measured from the centre: with half.x = 50 and fill = 0.25 it is -50 + 25 =
    // -25, a quarter of the width in from the left edge. A full fill gets a limit far outside the
    // shape.
    const float limit = fill >= 1.0f ? 1e9f : -half.x + 2.0f * half.x * fill;
    m.AddShape(m.uiCamera, DepthTest::Disabled, {center, 0.0f}, {1, 0, 0}, {0, -1, 0}, half,
               {half, r, limit}, 0.0f, 0.0f, style, 2.0f + style.softness);
}

void Renderer::DrawUICircle(glm::vec2 center, float radius, const ShapeStyle& style) {
    Impl& m = *impl_;
    const glm::vec2 half(std::abs(radius));
    // A square whose corner radius equals half its side is a circle.
    m.AddShape(m.uiCamera, DepthTest::Disabled, {center, 0.0f}, {1, 0, 0}, {0, -1, 0}, half,
               {half, half.x, 1e9f}, 0.0f, 0.0f, style, 2.0f + style.softness);
}

void Renderer::ClipUI(const Rect& rect) {
    Impl& m = *impl_;
    // Canvas units, top-down, to the framebuffer's pixels, bottom-up; whole pixels that
    // cover the rect.
    const glm::vec2 lo = rect.min * m.uiScale;
    const glm::vec2 hi = (rect.min + glm::max(rect.size, glm::vec2(0.0f))) * m.uiScale;
    const float h = static_cast<float>(m.frameSize.y);
    const int x0 = static_cast<int>(std::floor(lo.x)), x1 = static_cast<int>(std::ceil(hi.x));
    // The flip swaps the edges, so the rect's lower edge hi.y gives y0. With h = 1920, lo.y = 200
    // and hi.y = 300, the box starts at 1620 and is 100 high.
    const int y0 = static_cast<int>(std::floor(h - hi.y)),
              y1 = static_cast<int>(std::ceil(h - lo.y));
    // Sizes stay at 0 or more, because UnclipUI uses -1 for no clip.
    m.list.clip = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

void Renderer::UnclipUI() {
    impl_->list.clip = {0, 0, -1, -1};
}

void Renderer::DrawUIText(std::string_view text, glm::vec2 position, float size,
                          const TextStyle& style) {
    DrawText(text, {position, 0.0f}, size, style, Space::UI);
}

}  // namespace engine::render
