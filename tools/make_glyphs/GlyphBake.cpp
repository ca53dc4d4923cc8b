/*
 * Turns two fonts into one single-channel atlas of signed distance fields plus JSON metrics. Each
 * face is first rasterised on its own into glyph bitmaps, scaled metrics and kerning pairs. The
 * glyphs of both faces are then packed together, copied into the shared pixel buffer and described
 * in the metrics by their final places. Packing has to come before the copy and the JSON, since it
 * fills in the positions both read.
 */
#include "tools/make_glyphs/GlyphBake.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include "platform/render/GlyphFormat.h"

namespace make_glyphs {

using namespace engine::render::glyphs;

namespace {

// A character without an outline, such as a space, keeps an empty `sdf`, zero size and place (0,
// 0), yet still carries its advance.
struct RawGlyph {
    std::vector<std::uint8_t> sdf;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    int x = 0, y = 0;  ///< place in the atlas
    float advance = 0;
};

struct RawFace {
    std::array<RawGlyph, kCharCount> glyphs;
    nlohmann::ordered_json kerning = nlohmann::ordered_json::array();  ///< [left, right, px]
    float ascent = 0, descent = 0, lineGap = 0, capHeight = 0;
};

// An empty file counts as a failure, so callers never parse a zero-length buffer.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// `info` points into `data` rather than copying it, so the buffer must stay alive and unchanged
// until the last stb_truetype call here.
bool BakeFace(const std::string& path, RawFace& face, std::string* error) {
    std::vector<unsigned char> data;
    stbtt_fontinfo info;
    const bool read = ReadFile(path, data);
    const int offset = read ? stbtt_GetFontOffsetForIndex(data.data(), 0) : -1;
    if (offset < 0 || stbtt_InitFont(&info, data.data(), offset) == 0) {
        if (error) *error = "cannot load font " + path;
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    face.ascent = ascent * scale;
    face.descent = descent * scale;
    face.lineGap = lineGap * scale;
    int x0, y0, x1, y1;
    stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1);
    face.capHeight = y1 * scale;
    for (int a = 0; a < kCharCount; ++a) {
        for (int b = 0; b < kCharCount; ++b) {
            // Pairs are stored as indices from kFirstChar, not as character codes, and only when
            // the kerning is non-zero.
            const int kern = stbtt_GetCodepointKernAdvance(&info, kFirstChar + a, kFirstChar + b);
            if (kern != 0) face.kerning.push_back({a, b, kern * scale});
        }
    }
    for (int i = 0; i < kCharCount; ++i) {
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&info, kFirstChar + i, &advance, &bearing);
        RawGlyph& g = face.glyphs[i];
        g.advance = advance * scale;
        // The field falls from kEdgeValue on the outline to 0 at kPadding pixels outside it, so
        // the padding holds the whole outer ramp.
        unsigned char* sdf = stbtt_GetCodepointSDF(
            &info, scale, kFirstChar + i, kPadding, kEdgeValue,
            static_cast<float>(kEdgeValue) / kPadding, &g.w, &g.h, &g.xoff, &g.yoff);
        if (sdf) {
            g.sdf.assign(sdf, sdf + g.w * g.h);
            stbtt_FreeSDF(sdf, nullptr);
        } else {
            g.w = g.h = g.xoff = g.yoff = 0;
        }
    }
    return true;
}

}  // namespace

bool Bake(const std::string& boldPath, const std::string& regularPath, Atlas& out,
          std::string* error) {
    std::array<RawFace, 2> faces;
    // Both faces must load before `out` is touched, so a failure leaves it as it was.
    if (!BakeFace(boldPath, faces[0], error) || !BakeFace(regularPath, faces[1], error))
        return false;

    // Shelf packing, tallest first, into a fixed-width atlas.
    std::vector<RawGlyph*> order;
    for (RawFace& face : faces)
        for (RawGlyph& g : face.glyphs)
            if (!g.sdf.empty()) order.push_back(&g);
    // `order` points into `faces`, which must stay in place from here on. The stable sort keeps
    // equal heights in face and character order, making the layout repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [](const RawGlyph* a, const RawGlyph* b) { return a->h > b->h; });
    out.width = kAtlasWidth;
    int x = 1, y = 1, shelf = 0;
    for (RawGlyph* g : order) {
        // Starting at 1 and stepping by size plus 1 leaves an empty texel between neighbours: a
        // 10-wide glyph at x = 1 puts the next at x = 12. A first shelf 20 high puts the next at y
        // = 22.
        if (x + g->w + 1 > out.width) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += g->w + 1;
        shelf = std::max(shelf, g->h);
    }
    out.height = y + shelf + 1;
    // Zero means far outside a glyph, so gaps and margins read as empty space.
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (const RawGlyph* g : order)
        for (int row = 0; row < g->h; ++row)
            std::copy_n(&g->sdf[static_cast<size_t>(row) * g->w], g->w,
                        &out.pixels[static_cast<size_t>(g->y + row) * out.width + g->x]);

    out.metrics = {{"width", out.width},        {"height", out.height},
                   {"firstChar", kFirstChar},   {"charCount", kCharCount},
                   {"bakePixels", kBakePixels}, {"padding", kPadding}};
    for (int f = 0; f < 2; ++f) {
        const RawFace& face = faces[f];
        nlohmann::ordered_json glyphs = nlohmann::ordered_json::array();
        // Blank glyphs are listed too, so entry i always describes character kFirstChar + i.
        for (const RawGlyph& g : face.glyphs)
            glyphs.push_back({g.x, g.y, g.w, g.h, g.xoff, g.yoff, g.advance});
        out.metrics["faces"][kFaceNames[f]] = {
            {"ascent", face.ascent},       {"descent", face.descent},
            {"lineGap", face.lineGap},     {"capHeight", face.capHeight},
            {"glyphs", std::move(glyphs)}, {"kerning", face.kerning}};
    }
    return true;
}

}  // namespace make_glyphs
