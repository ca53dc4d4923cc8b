// Text layout: lines of kerned glyph quads from the distance-field atlas.
#include <algorithm>

#include "platform/render/RendererImpl.h"

namespace engine::render {

using detail::FontAtlas;
using detail::FontFace;

// Lays the text out line by line along `right` and `down` and appends one quad per visible glyph
// to a single batch. `position` is the anchor that both alignments refer to. Layout always
// advances along `down`, so DrawText handles y-up and y-down spaces just by flipping that vector.
void Renderer::Impl::AddText(std::uint16_t camera, std::string_view text, glm::vec3 position,
                             glm::vec3 right, glm::vec3 down, float size, const TextStyle& style) {
    if (text.empty() || size <= 0.0f) return;
    const FontFace& face = fonts.Face(style.font);
    const float scale = size / FontAtlas::kBakePixels;
    // The descent is negative below the baseline, so subtracting it adds to the height.
    const float lineHeight = (face.ascent - face.descent + face.lineGap) * scale;
    // A trailing newline counts as one more, empty line and shifts Middle and Bottom text up.
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));

    // Distance from `position` down to the first baseline.
    float baseline = 0.0f;
    switch (style.valign) {
        case VAlign::Top:
            baseline = face.ascent * scale;
            break;
        case VAlign::Middle:
            // Centres the block between the first line's capital tops and the last baseline. With
            // a scaled cap height of 20, line height 30 and 3 lines, the first baseline is 10 - 30
            // = -20: the block runs from -40 to 40.
            baseline = 0.5f * face.capHeight * scale - 0.5f * (lines - 1) * lineHeight;
            break;
        case VAlign::Baseline:
            break;
        case VAlign::Bottom:
            // Puts the last baseline at the scaled descent, just above `position`, so descenders
            // end at the anchor.
            baseline = face.descent * scale - (lines - 1) * lineHeight;
            break;
    }

    const float outline = std::clamp(style.outlineWidth, 0.0f, 0.15f);
    // The outline width is a fraction of the text size: kBakePixels turns it into atlas pixels and
    // kPerPixel into a step of the distance field. The text shader blends an outline only when
    // this edge lies below its fill edge.
    const float outlineEdge =
        outline > 0.0f && style.outlineColor.w > 0.0f
            ? FontAtlas::kEdge - outline * FontAtlas::kBakePixels * FontAtlas::kPerPixel
            : FontAtlas::kEdge;
    // Only text in the world camera can be hidden by geometry; other cameras ignore the style's
    // depth test.
    const DepthTest depth = camera == worldCamera ? style.depthTest : DepthTest::Disabled;
    detail::Command& cmd = list.Batch(detail::Pipeline::Text, depth, false, camera);

    size_t start = 0;
    for (int line = 0; line < lines; ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view row = text.substr(start, end - start);
        const float width = face.LineWidth(row) * scale;
        float pen = style.align == Align::Left     ? 0.0f
                    : style.align == Align::Center ? -0.5f * width
                                                   : -width;
        const float y = baseline + line * lineHeight;
        int prev = -1;
        for (unsigned char c : row) {
            // Skips UTF-8 continuation bytes, so a multi-byte character yields one glyph, looked
            // up from its lead byte.
            if (FontFace::IsContinuation(c)) continue;
            const int i = FontFace::Index(c);
            if (prev >= 0) pen += face.Kern(prev, i) * scale;
            prev = i;
            const detail::Glyph& g = face.glyphs[i];
            // Glyphs without area, such as a space, add no quad but still advance the pen.
            if (g.x1 > g.x0) {
                auto corner = [&](float gx, float gy, float u, float v) {
                    return detail::TexVertex{
                        position + right * (pen + gx * scale) + down * (y + gy * scale),
                        {u, v},
                        style.color,
                        style.outlineColor,
                        outlineEdge};
                };
                const detail::TexVertex quad[4] = {
                    corner(g.x0, g.y1, g.u0, g.v1), corner(g.x1, g.y1, g.u1, g.v1),
                    corner(g.x1, g.y0, g.u1, g.v0), corner(g.x0, g.y0, g.u0, g.v0)};
                list.AddTexQuad(cmd, quad);
            }
            pen += g.advance * scale;
        }
        start = end + 1;
    }
}

void Renderer::DrawText(std::string_view text, glm::vec3 position, float size,
                        const TextStyle& style, Space space) {
    Impl& m = *impl_;
    // World and screen text read in the x-y plane with y up; canvas text with y down.
    const glm::vec3 down = space == Space::UI ? glm::vec3(0, 1, 0) : glm::vec3(0, -1, 0);
    m.AddText(m.CameraFor(space), text, position, {1, 0, 0}, down, size, style);
}

glm::vec2 Renderer::MeasureText(std::string_view text, float size, Font font) const {
    return detail::MeasureLines(impl_->fonts.Face(font), text, size);
}

}  // namespace engine::render
