// The canvas part of a scene frame: every panel image and label, back to front.
#include "platform/display/SceneRenderer.h"

#include <algorithm>

namespace engine::display {

namespace {

// An icon takes the whole image: it is centred in the rect with the shorter side as its size, so a
// 200 by 80 rect gives an 80-unit icon, and corner radius, fill amount and outline play no part.
void DrawImage(render::Renderer& r, const ui::Image& image, const render::Rect& rect) {
    // Both width and alpha are tested because an outline needs each to show; with one, a rect
    // whose fill is fully transparent is still drawn.
    const bool outlined = image.outlineWidth > 0.0f && image.outlineColor.w > 0.0f;
    if (image.color.w <= 0.0f && !outlined) return;  // a faded-out overlay costs nothing
    if (image.icon != ui::IconKind::None) {
        r.DrawUIIcon(image.icon, rect.min + 0.5f * rect.size, std::min(rect.size.x, rect.size.y),
                     image.color);
        return;
    }
    r.DrawUIRect(rect, {image.color, image.outlineColor, image.outlineWidth, 0.0f},
                 image.cornerRadius, image.fillAmount);
}

// The rect is reduced to one anchor point, and the style tells the renderer which side of the text
// sits on it. The anchor starts at the centre, so Center and Middle leave it alone. For a rect at
// (100, 40) sized (200, 60), Right with Bottom anchors at (300, 100).
void DrawLabel(render::Renderer& r, const ui::Text& text, const render::Rect& rect, float scale) {
    if (text.text.empty() || text.color.w <= 0.0f) return;
    render::TextStyle style;
    style.font = text.bold ? render::Font::Bold : render::Font::Regular;
    style.color = text.color;
    style.outlineColor = text.outlineColor;
    style.outlineWidth = text.outlineWidth;
    glm::vec2 at = rect.min + 0.5f * rect.size;  // top-down canvas units
    switch (text.align) {
        case ui::HAlign::Left:
            style.align = render::Align::Left;
            at.x = rect.min.x;
            break;
        case ui::HAlign::Center:
            style.align = render::Align::Center;
            break;
        case ui::HAlign::Right:
            style.align = render::Align::Right;
            at.x = rect.min.x + rect.size.x;
            break;
    }
    switch (text.valign) {
        case ui::VAlign::Top:
            style.valign = render::VAlign::Top;
            at.y = rect.min.y;
            break;
        case ui::VAlign::Middle:
            style.valign = render::VAlign::Middle;
            break;
        case ui::VAlign::Bottom:
            style.valign = render::VAlign::Bottom;
            at.y = rect.min.y + rect.size.y;
            break;
    }
    r.DrawUIText(text.text, at, text.fontSize * scale, style);
}

}  // namespace

void SceneRenderer::DrawCanvases(render::Renderer& r) {
    ui::CollectDrawList(uiItems_);
    const ui::Canvas* current = nullptr;
    glm::vec2 canvasSize(0.0f);
    for (const ui::DrawItem& item : uiItems_) {
        // Scale and canvas size are set up again only when the canvas changes between neighbouring
        // items. Starting from null makes the first item begin its canvas before anything is
        // drawn.
        if (item.canvas != current) {
            current = item.canvas;
            r.BeginUI(current->ScaleFactor(glm::vec2(r.FrameSize())));
            canvasSize = r.UICanvasSize();
        }
        // Layout rects have y up, while the UI calls take y down, so each rect is flipped within
        // the current canvas's height.
        const ui::Rect topDown = ui::ToTopDown(item.rect, canvasSize);
        const render::Rect rect{topDown.min, topDown.size};
        if (item.clipped) {
            const ui::Rect clip = ui::ToTopDown(item.clip, canvasSize);
            r.ClipUI({clip.min, clip.size});
        }
        if (item.image) DrawImage(r, *item.image, rect);
        if (item.text) DrawLabel(r, *item.text, rect, item.scale.y);
        // The clip lasts for one item, so the next one never inherits it.
        if (item.clipped) r.UnclipUI();
        ++stats_.uiItems;
    }
}

}  // namespace engine::display
