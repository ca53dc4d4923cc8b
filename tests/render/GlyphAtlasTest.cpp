// The glyph atlas reader: the baked atlas loads whole, and a damaged metrics file or image
// is refused with one line naming it, before anything is sized from the damaged values.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/render/FontAtlas.h"

namespace {

using engine::render::detail::FontAtlas;
using engine::render::detail::FontFace;

// Reads in binary mode through stream buffer iterators, so no byte is translated or skipped as
// whitespace. A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both initializers run on each construction, so every Kept starts from the files as they are on
// disk and damage done to one never carries over to the next.
struct Kept {
    std::vector<std::uint8_t> png = Bytes(DROPLETS_SOURCE_ASSETS "/fonts/glyphs.png");
    nlohmann::json metrics =
        nlohmann::json::parse(Bytes(DROPLETS_SOURCE_ASSETS "/fonts/glyphs.json"));
};

TEST(GlyphAtlas, TheBakedAtlasLoadsWithEveryGlyph) {
    FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Load(DROPLETS_SOURCE_ASSETS "/fonts/glyphs", &error)) << error;
    // One element per pixel. The cast comes first so that the product is taken in size_t rather
    // than int.
    EXPECT_EQ(atlas.Pixels().size(), size_t(atlas.Width()) * atlas.Height());
    for (auto font : {engine::render::Font::Bold, engine::render::Font::Regular}) {
        const FontFace& face = atlas.Face(font);
        EXPECT_GT(face.ascent, 0.0f);
        EXPECT_LT(face.descent, 0.0f);
        const auto& h = face.glyphs[FontFace::Index('H')];
        EXPECT_GT(h.u1, h.u0);
        EXPECT_GT(h.advance, 0.0f);
        // A space has an advance but nothing to draw, so its rectangle in the atlas has no width.
        EXPECT_EQ(face.glyphs[FontFace::Index(' ')].u1, face.glyphs[FontFace::Index(' ')].u0);
    }
    // The display face is not the small print's.
    EXPECT_NE(atlas.Face(engine::render::Font::Bold).LineWidth("Level 12"),
              atlas.Face(engine::render::Font::Regular).LineWidth("Level 12"));
}

TEST(GlyphAtlas, DamagedFilesAreRefusedWithTheirName) {
    using Json = nlohmann::json;
    // Either function may be left empty, which means that half of the pair stays undamaged.
    struct Case {
        const char* what;
        std::function<void(Json&)> metrics;
        std::function<void(std::vector<std::uint8_t>&)> png;
    };
    // The spelled-out Json& return type matters: with a deduced one the lambda would return a
    // copy, and the damage would never reach the document.
    const auto glyph = [](Json& m, int i) -> Json& { return m["faces"]["bold"]["glyphs"][i]; };
    // Each entry breaks one thing, so a refusal points at one check. 1LL << 40 is wider than 32
    // bits: cut down to an int it would become 0.
    const std::vector<Case> cases = {
        {"width unlike the image's", [](Json& m) { m["width"] = 512; }, {}},
        {"a side past any texture", [](Json& m) { m["width"] = 1LL << 40; }, {}},
        {"a glyph past the right edge",
         [&](Json& m) {
             // Starting on the last column and 10 wide, the glyph ends 9 pixels past the edge,
             // though its start alone is valid.
             glyph(m, 33)[0] = m["width"].get<int>() - 1;
             glyph(m, 33)[2] = 10;
         },
         {}},
        {"a glyph past the bottom", [&](Json& m) { glyph(m, 33)[3] = 1 << 20; }, {}},
        {"a negative glyph place", [&](Json& m) { glyph(m, 33)[1] = -1; }, {}},
        {"a glyph short", [](Json& m) { m["faces"]["regular"]["glyphs"].erase(0); }, {}},
        {"a face missing", [](Json& m) { m["faces"].erase("regular"); }, {}},
        {"kerning of a glyph that is not there",
         [](Json& m) {
             // The braces append one nested array of three values, not three separate entries.
             m["faces"]["bold"]["kerning"].push_back({95, 0, 1.0});
         },
         {}},
        {"a text where a number goes", [](Json& m) { m["faces"]["bold"]["ascent"] = "tall"; }, {}},
        {"baked at another size", [](Json& m) { m["bakePixels"] = 32; }, {}},
        {"the image cut in half", {}, [](auto& png) { png.resize(png.size() / 2); }},
        {"the image not a PNG", {}, [](auto& png) { png.assign(4000, 'x'); }},
        {"no image", {}, [](auto& png) { png.clear(); }},
    };
    for (const Case& c : cases) {
        Kept kept;
        // Calling an empty std::function throws, hence the test before each call.
        if (c.metrics) c.metrics(kept.metrics);
        if (c.png) c.png(kept.png);
        FontAtlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.Parse(kept.png, kept.metrics.dump(), "fonts/glyphs", &error)) << c.what;
        EXPECT_NE(error.find("fonts/glyphs"), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
    }
    Kept kept;
    FontAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.Parse(kept.png, "{\"width\": ", "fonts/glyphs", &error));
    // The undamaged pair passes through the same Parse, so the refusals above come from the
    // damage. It also shows that an atlas can still be filled after a failed Parse.
    EXPECT_TRUE(atlas.Parse(kept.png, kept.metrics.dump(), "fonts/glyphs", &error)) << error;
}

}  // namespace
