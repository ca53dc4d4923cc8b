/*
 * Loads a baked glyph atlas, a PNG with JSON metrics beside it, and measures text with it. Load
 * reads both files into memory and hands the bytes to Parse, which checks the metrics, then the
 * image header, and decodes the pixels last. Parse writes the atlas's members after every check
 * has passed, so a failed call leaves an earlier atlas as it was. Measuring works in bake pixels
 * through LineWidth, and MeasureLines scales the result to the wanted size.
 */
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

// Functions static to this file so another module's copy of stb_image cannot clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine::render::detail {

namespace {

/// No atlas this renderer would upload is larger on a side.
constexpr int kMaxSide = 4096;

// An empty file counts as unreadable, the same as a missing one.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

/// A finite number, or the reason it is not one.
float Number(const nlohmann::json& j) {
    // get throws when the value is not a number. The finite check comes after the narrowing, so a
    // double too large for a float is caught too.
    const float v = j.get<float>();
    if (!std::isfinite(v)) throw std::domain_error("a number is not finite");
    return v;
}

// Both bounds are inclusive. The value is compared as a long long before it is narrowed, so
// 4294967297 is refused instead of wrapping to 1.
int Integer(const nlohmann::json& j, int lo, int hi, const char* what) {
    if (!j.is_number_integer()) throw std::domain_error(std::string(what) + " is not an integer");
    const long long v = j.get<long long>();
    if (v < lo || v > hi) throw std::domain_error(std::string(what) + " out of range");
    return static_cast<int>(v);
}

// Throws on the first bad value and may leave the face half filled, so Parse passes a local one.
void ReadFace(const nlohmann::json& j, int width, int height, FontFace& face) {
    face.ascent = Number(j.at("ascent"));
    face.descent = Number(j.at("descent"));
    face.lineGap = Number(j.at("lineGap"));
    face.capHeight = Number(j.at("capHeight"));
    const nlohmann::json& glyphs = j.at("glyphs");
    if (!glyphs.is_array() || glyphs.size() != kCharCount)
        throw std::domain_error("a face needs " + std::to_string(kCharCount) + " glyphs");
    for (int i = 0; i < kCharCount; ++i) {
        const nlohmann::json& g = glyphs[i];
        if (!g.is_array() || g.size() != 7) throw std::domain_error("a glyph needs 7 numbers");
        const int x = Integer(g[0], 0, width, "glyph x");
        const int y = Integer(g[1], 0, height, "glyph y");
        // The limit shrinks by the glyph's origin to keep the rectangle inside the atlas: with
        // width 512 and x 500, w may be 12 at most.
        const int w = Integer(g[2], 0, width - x, "glyph width");
        const int h = Integer(g[3], 0, height - y, "glyph height");
        const float xoff = Number(g[4]), yoff = Number(g[5]);
        Glyph& out = face.glyphs[i];
        // Texture coordinates are fractions of the atlas, so x 128 of 512 gives 0.25. The quad
        // below keeps the glyph's pixel size, one atlas texel to one bake pixel.
        out.u0 = static_cast<float>(x) / width;
        out.v0 = static_cast<float>(y) / height;
        out.u1 = static_cast<float>(x + w) / width;
        out.v1 = static_cast<float>(y + h) / height;
        out.x0 = xoff;
        out.y0 = yoff;
        out.x1 = xoff + w;
        out.y1 = yoff + h;
        out.advance = Number(g[6]);
    }
    // The full table is zeroed first, so pairs the file does not list add nothing and Kern can
    // index without a lookup. If a pair is listed twice, the later value stands.
    face.kerning.assign(kCharCount * kCharCount, 0.0f);
    for (const nlohmann::json& k : j.at("kerning")) {
        if (!k.is_array() || k.size() != 3)
            throw std::domain_error("a kerning pair needs 3 numbers");
        const int left = Integer(k[0], 0, kCharCount - 1, "kerning glyph");
        const int right = Integer(k[1], 0, kCharCount - 1, "kerning glyph");
        face.kerning[left * kCharCount + right] = Number(k[2]);
    }
}

}  // namespace

// Kerning needs a glyph on the left, so the first one adds just its advance. A two-byte character
// such as C3 A9 counts as one '?': C3 maps to it and A9 is skipped. A newline would be measured as
// '?' too, so callers split lines first.
float FontFace::LineWidth(std::string_view line) const {
    float w = 0.0f;
    int prev = -1;
    for (unsigned char c : line) {
        if (IsContinuation(c)) continue;
        const int i = Index(c);
        if (prev >= 0) w += Kern(prev, i);
        w += glyphs[i].advance;
        prev = i;
    }
    return w;
}

bool FontAtlas::Load(const std::string& path, std::string* error) {
    std::vector<std::uint8_t> png, metrics;
    for (auto [file, bytes] :
         {std::pair{path + ".png", &png}, std::pair{path + ".json", &metrics}}) {
        if (!ReadFile(file, *bytes)) {
            if (error) *error = "cannot read the glyph atlas " + file;
            return false;
        }
    }
    return Parse(png, {reinterpret_cast<const char*>(metrics.data()), metrics.size()}, path, error);
}

bool FontAtlas::Parse(const std::vector<std::uint8_t>& png, std::string_view metrics,
                      const std::string& name, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "bad glyph atlas " + name + ": " + why;
        return false;
    };
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // turns into an error.
    const nlohmann::json j = nlohmann::json::parse(metrics, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("its metrics are not a JSON object");
    std::array<FontFace, 2> faces;
    int width = 0, height = 0;
    try {
        width = Integer(j.at("width"), 1, kMaxSide, "width");
        height = Integer(j.at("height"), 1, kMaxSide, "height");
        // The layout constants are compiled into the text code, so an atlas baked with other
        // values would give wrong sizes and outlines.
        if (j.at("firstChar") != kFirstChar || j.at("charCount") != kCharCount ||
            j.at("bakePixels") != kBakePixels || j.at("padding") != kPadding)
            return fail("baked for another glyph layout");
        // The order of kFaceNames matters: Face() takes index 0 for bold and 1 for the other font.
        for (int f = 0; f < 2; ++f)
            ReadFace(j.at("faces").at(glyphs::kFaceNames[f]), width, height, faces[f]);
    } catch (const std::exception& e) {  // nlohmann's type and key errors, and our own
        return fail(e.what());
    }

    // The image must be the size the metrics say before anything is allocated for it.
    if (png.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return fail("image too large");
    const int bytes = static_cast<int>(png.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(png.data(), bytes, &w, &h, &channels))
        return fail("the image is not a PNG");
    if (w != width || h != height) return fail("the image is not the size of its metrics");
    // The final 1 asks for one channel whatever the PNG holds, so the buffer has w * h bytes, as
    // the renderer's GL_R8 upload expects.
    stbi_uc* pixels = stbi_load_from_memory(png.data(), bytes, &w, &h, &channels, 1);
    if (!pixels) return fail(std::string("the image does not decode: ") + stbi_failure_reason());
    pixels_.assign(pixels, pixels + static_cast<size_t>(w) * h);
    stbi_image_free(pixels);
    width_ = width;
    height_ = height;
    faces_ = std::move(faces);
    return true;
}

// Empty text still counts as one line, and a trailing newline adds another. With ascent 48,
// descent -12 and lineGap 4, two lines take 60 + 64 = 124 bake pixels; the last line has no gap
// below it.
glm::vec2 MeasureLines(const FontFace& face, std::string_view text, float size) {
    const float scale = size / FontAtlas::kBakePixels;
    float widest = 0.0f;
    int lines = 1;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        // On the last line end is npos, and substr cuts the oversized count to what is left.
        widest = std::max(widest, face.LineWidth(text.substr(start, end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
        ++lines;
    }
    const float lineHeight = face.ascent - face.descent + face.lineGap;
    return {widest * scale, (face.ascent - face.descent + (lines - 1) * lineHeight) * scale};
}

}  // namespace engine::render::detail
