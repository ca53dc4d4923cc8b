/*
 * Bakes two fonts into one distance-field texture and measures text with the resulting metrics.
 * Load first reads metrics, kerning and glyph bitmaps for both faces, then packs the bitmaps
 * together, and only then writes texture coordinates, which depend on the final atlas height.
 * LineWidth works in bake pixels and MeasureLines scales its result to the requested size, so both
 * need a face that Load has filled.
 */
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// Functions static to this file so another module's copy of stb_truetype cannot clash.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine::render::detail {

namespace {

struct RawGlyph {
    std::vector<std::uint8_t> sdf;
    int w = 0, h = 0, xoff = 0, yoff = 0;
};

// An empty file counts as a failure, so the font parser is not handed an empty buffer.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

}  // namespace

float FontFace::LineWidth(std::string_view line) const {
    float w = 0.0f;
    int prev = -1;
    for (unsigned char c : line) {
        if (IsContinuation(c)) continue;
        const int i = Index(c);
        // Kerning applies between neighbouring glyphs, so the first one has none. Skipped
        // continuation bytes leave `prev` alone, and the pair is formed across them.
        if (prev >= 0) w += Kern(prev, i);
        w += glyphs[i].advance;
        prev = i;
    }
    return w;
}

bool FontAtlas::Load(const std::string& boldPath, const std::string& regularPath,
                     std::string* error) {
    const std::string* paths[2] = {&boldPath, &regularPath};
    std::array<std::array<RawGlyph, kCharCount>, 2> raw;
    for (int f = 0; f < 2; ++f) {
        // `info` keeps pointers into `data`, so the bytes must live until the last stbtt call for
        // this face.
        std::vector<unsigned char> data;
        stbtt_fontinfo info;
        if (!ReadFile(*paths[f], data) ||
            stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
            if (error) *error = "cannot load font " + *paths[f];
            return false;
        }
        const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
        FontFace& face = faces_[f];
        int ascent, descent, lineGap;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
        face.ascent = ascent * scale;
        face.descent = descent * scale;
        face.lineGap = lineGap * scale;
        int x0, y0, x1, y1;
        // The box is in font units with y up from the baseline, so the top of a flat letter is the
        // capital height.
        stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1);
        face.capHeight = y1 * scale;
        face.kerning.assign(kCharCount * kCharCount, 0.0f);
        for (int a = 0; a < kCharCount; ++a) {
            for (int b = 0; b < kCharCount; ++b)
                face.kerning[a * kCharCount + b] =
                    scale * stbtt_GetCodepointKernAdvance(&info, kFirstChar + a, kFirstChar + b);
        }
        for (int i = 0; i < kCharCount; ++i) {
            int advance, bearing;
            stbtt_GetCodepointHMetrics(&info, kFirstChar + i, &advance, &bearing);
            face.glyphs[i].advance = advance * scale;
            RawGlyph& g = raw[f][i];
            // The edge is stored as 128 and the value falls by 128 / 8 = 16 per pixel outward: 4
            // pixels outside gives 64, and 8 pixels outside reaches 0.
            unsigned char* sdf =
                stbtt_GetCodepointSDF(&info, scale, kFirstChar + i, kPadding, 128,
                                      128.0f / kPadding, &g.w, &g.h, &g.xoff, &g.yoff);
            // Glyphs without an outline, such as the space, yield null. They keep their advance
            // but get no atlas spot.
            if (sdf) {
                g.sdf.assign(sdf, sdf + g.w * g.h);
                stbtt_FreeSDF(sdf, nullptr);
            }
        }
    }

    // Shelf packing, tallest first, into a fixed-width atlas.
    width_ = 1024;
    std::vector<std::pair<int, int>> order;  // (font, glyph)
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < kCharCount; ++i)
            if (!raw[f][i].sdf.empty()) order.push_back({f, i});
    // With heights descending, the first glyph on a shelf sets its height and later ones waste
    // little space above them.
    std::sort(order.begin(), order.end(),
              [&](auto a, auto b) { return raw[a.first][a.second].h > raw[b.first][b.second].h; });
    struct Spot {
        int x, y;
    };
    std::vector<Spot> spots(order.size());
    int x = 1, y = 1, shelf = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        const RawGlyph& g = raw[order[k].first][order[k].second];
        // The extra 1 reserves a gap, so linear filtering does not pick up a neighbour. At x =
        // 1000 a glyph 30 wide needs 1031 > 1024 and starts a new shelf.
        if (x + g.w + 1 > width_) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        spots[k] = {x, y};
        x += g.w + 1;
        shelf = std::max(shelf, g.h);
    }
    height_ = y + shelf + 1;
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    for (size_t k = 0; k < order.size(); ++k) {
        const auto [f, i] = order[k];
        const RawGlyph& g = raw[f][i];
        for (int row = 0; row < g.h; ++row)
            std::copy_n(&g.sdf[row * g.w], g.w,
                        &pixels_[(spots[k].y + row) * static_cast<size_t>(width_) + spots[k].x]);
        Glyph& out = faces_[f].glyphs[i];
        out.u0 = static_cast<float>(spots[k].x) / width_;
        out.v0 = static_cast<float>(spots[k].y) / height_;
        out.u1 = static_cast<float>(spots[k].x + g.w) / width_;
        out.v1 = static_cast<float>(spots[k].y + g.h) / height_;
        out.x0 = static_cast<float>(g.xoff);
        out.y0 = static_cast<float>(g.yoff);
        out.x1 = static_cast<float>(g.xoff + g.w);
        out.y1 = static_cast<float>(g.yoff + g.h);
    }
    return true;
}

glm::vec2 MeasureLines(const FontFace& face, std::string_view text, float size) {
    const float scale = size / FontAtlas::kBakePixels;
    float widest = 0.0f;
    int lines = 1;
    size_t start = 0;
    while (true) {
        // On the last line `end` is npos and substr clamps the count. A trailing newline adds one
        // more, empty line.
        const size_t end = text.find('\n', start);
        widest = std::max(widest, face.LineWidth(text.substr(start, end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
        ++lines;
    }
    const float lineHeight = face.ascent - face.descent + face.lineGap;
    // The last line adds no gap. At size 24 the scale is 0.5, so two lines are 24 + 24 plus half
    // the baked line gap.
    return {widest * scale, (face.ascent - face.descent + (lines - 1) * lineHeight) * scale};
}

}  // namespace engine::render::detail
