#pragma once
// Internal: printable ASCII of the two DejaVu faces baked as signed-distance glyphs into
// one single-channel atlas. Distance fields stay sharp at any scale and give outlines for
// free, so one bake serves 20 px small print and 200 px titles alike.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Render.h"

namespace engine::render::detail {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< atlas rectangle, v down
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< quad around the pen at the baseline, bake px, y down
    float advance = 0;                     ///< bake px
};

constexpr int kFirstChar = 32;
constexpr int kCharCount = 95;  // ' ' .. '~'

struct FontFace {
    std::array<Glyph, kCharCount> glyphs;
    std::vector<float> kerning;  ///< kCharCount^2 bake px, [left * kCharCount + right]
    float ascent = 0, descent = 0, lineGap = 0, capHeight = 0;  ///< bake px, descent < 0

    /// Index of a byte of text in `glyphs`; anything unprintable becomes '?'.
    static int Index(unsigned char c) {
        return (c >= kFirstChar && c < kFirstChar + kCharCount) ? c - kFirstChar : '?' - kFirstChar;
    }
    /// UTF-8 continuation bytes are skipped so a multi-byte character shows one '?'.
    static bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
    float Kern(int left, int right) const { return kerning[left * kCharCount + right]; }
    /// Width of one line in bake px.
    float LineWidth(std::string_view line) const;
};

class FontAtlas {
  public:
    /// Height in pixels the glyphs are baked at (ascent - descent).
    static constexpr float kBakePixels = 48.0f;
    /// Distance field reach beyond the glyph edge, in bake px.
    static constexpr int kPadding = 8;
    /// Distance-field value on the glyph edge (0..1).
    static constexpr float kEdge = 128.0f / 255.0f;
    /// Distance-field units per bake px.
    static constexpr float kPerPixel = (128.0f / kPadding) / 255.0f;

    /// Bakes both faces; false and `error` set when a font file is missing or bad.
    [[nodiscard]] bool Load(const std::string& boldPath, const std::string& regularPath,
                            std::string* error);
    const FontFace& Face(Font font) const { return faces_[font == Font::Bold ? 0 : 1]; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

  private:
    std::array<FontFace, 2> faces_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

/// Size of text drawn `size` units tall.
glm::vec2 MeasureLines(const FontFace& face, std::string_view text, float size);

}  // namespace engine::render::detail
