#pragma once
// Internal: the glyph atlas tools/make_glyphs bakes (platform/render/GlyphFormat.h), loaded
// once per renderer. Distance fields stay sharp at any scale and give outlines for free, so
// one atlas serves 20 px small print and 200 px titles alike.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/GlyphFormat.h"
#include "platform/render/Render.h"

namespace engine::render::detail {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< atlas rectangle, v down
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< quad around the pen at the baseline, bake px, y down
    float advance = 0;                     ///< bake px
};

constexpr int kFirstChar = glyphs::kFirstChar;
constexpr int kCharCount = glyphs::kCharCount;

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
    static constexpr float kBakePixels = glyphs::kBakePixels;
    static constexpr int kPadding = glyphs::kPadding;
    /// Distance-field value on the glyph edge (0..1).
    static constexpr float kEdge = glyphs::kEdgeValue / 255.0f;
    /// Distance-field units per bake px.
    static constexpr float kPerPixel = (float(glyphs::kEdgeValue) / kPadding) / 255.0f;

    /// Reads `path`.png and `path`.json; false and `error` (naming the file) set when
    /// either is missing or does not describe a whole, consistent atlas.
    [[nodiscard]] bool Load(const std::string& path, std::string* error);
    /// The same from the two files' bytes; `name` goes into the error.
    [[nodiscard]] bool Parse(const std::vector<std::uint8_t>& png, std::string_view metrics,
                             const std::string& name, std::string* error);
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
