// Text: labels leave pixels where they are drawn and nowhere else, outlines show their
// colour, and measuring agrees with what is drawn.
#include "tests/render/RenderFixture.h"

namespace render_test {
namespace {

const Color kBackground = Hex(0x808080);

// Starts inside out, so the first changed pixel sets both corners. With no changed pixel it stays
// that way, so check count before trusting the corners. Both corners are inclusive: a width is max
// - min + 1.
struct Box {
    glm::ivec2 min{1 << 30}, max{-1};
    int count = 0;
};

/// Bounding box of the pixels that differ from the background.
Box Changed(const Image& img) {
    Box b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (!Near(At(img, {x, y}), Bytes(kBackground), 2)) {
                b.min = glm::min(b.min, {x, y});
                b.max = glm::max(b.max, {x, y});
                ++b.count;
            }
    return b;
}

class TextTest : public RenderTest {
  protected:
    // Draws the label alone in a frame of its own and reads it back, so whatever differs from
    // kBackground belongs to the text.
    Image DrawLabel(std::string_view text, glm::vec2 canvasPos, float size,
                    const TextStyle& style) {
        r->BeginFrame(Background::Solid(kBackground));
        r->BeginUI(1080.0f, 1920.0f);  // canvas units / 4 = pixels
        r->DrawUIText(text, canvasPos, size, style);
        r->EndFrame();
        return r->ReadPixels();
    }
};

TEST_F(TextTest, LabelPixelsStayInsideItsMeasuredBox) {
    TextStyle style;  // centred on the position, capitals centred vertically
    const Image img = DrawLabel("12/50", {540, 960}, 160.0f, style);
    const Box b = Changed(img);
    // Stops here when hardly anything was drawn, since the corners of an empty box would make the
    // checks below meaningless.
    ASSERT_GT(b.count, 200);
    const glm::vec2 size = r->MeasureText("12/50", 160.0f) * 0.25f;  // in pixels
    // The canvas position divided by four: 540 / 4 = 135 and 960 / 4 = 240.
    const glm::vec2 centre{135, 240};
    EXPECT_NEAR(0.5f * (b.min.x + b.max.x), centre.x, 3.0f);
    EXPECT_NEAR(0.5f * (b.min.y + b.max.y), centre.y, 4.0f);
    // Two spare pixels leave room for softened edges. The lower bound on the next line keeps
    // MeasureText from passing by reporting far too large a width.
    EXPECT_LE(b.max.x - b.min.x + 1, size.x + 2);
    EXPECT_GE(b.max.x - b.min.x + 1, 0.8f * size.x);
    EXPECT_LE(b.max.y - b.min.y + 1, size.y + 2);
}

TEST_F(TextTest, AlignmentAnchorsTheRightEdge) {
    TextStyle left, right;
    left.align = Align::Left;
    right.align = Align::Right;
    const Box l = Changed(DrawLabel("3x", {540, 960}, 160.0f, left));
    const Box rr = Changed(DrawLabel("3x", {540, 960}, 160.0f, right));
    // The anchor lies at pixel column 135, and each side may stray over it by one pixel.
    EXPECT_GE(l.min.x, 134);
    EXPECT_LE(rr.max.x, 136);
}

TEST_F(TextTest, OutlineShowsItsColourAroundTheFill) {
    TextStyle style;
    style.color = Hex(0xFFFFFF);
    style.outlineColor = Hex(0x000000);
    style.outlineWidth = 0.12f;
    const Image img = DrawLabel("TAP", {540, 960}, 200.0f, style);
    int white = 0, black = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const glm::ivec4 c = At(img, {x, y});
            // Adds 1 for a match. The narrow tolerance leaves out blended edge pixels, and the
            // grey background matches neither colour.
            white += Near(c, {255, 255, 255, 255}, 8);
            black += Near(c, {0, 0, 0, 255}, 8);
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(black, 100);

    // The outline colour stays black, so any leak of it would show.
    style.outlineWidth = 0.0f;  // without outline no dark pixels at all
    const Image plain = DrawLabel("TAP", {540, 960}, 200.0f, style);
    int dark = 0;
    // White blended over the 0x80 grey never falls below 128, so a red value under 100 can only
    // come from the outline.
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) dark += At(plain, {x, y}).x < 100;
    EXPECT_EQ(dark, 0);
}

TEST_F(TextTest, WorldLabelDrawsAtItsPosition) {
    r->BeginFrame(Background::Solid(kBackground));
    SetTestCamera();
    r->DrawText("12/50", {1.0f, 2.0f, 0.0f}, 0.8f, {});
    r->EndFrame();
    const Box b = Changed(r->ReadPixels());
    // Uses the view and projection that SetTestCamera stored, so it must come after that call.
    // Rows count from the top, as they do in Changed.
    const glm::ivec2 p = PixelOf({1.0f, 2.0f, 0.0f});
    ASSERT_GT(b.count, 50);
    EXPECT_NEAR(0.5f * (b.min.x + b.max.x), p.x, 3.0f);
    EXPECT_NEAR(0.5f * (b.min.y + b.max.y), p.y, 4.0f);
}

// Runs on a headless renderer instead of the shared window, so it is not skipped where no GL
// context can be made.
TEST(TextMeasure, ScalesWithSizeAndLength) {
    std::string error;
    auto r = Renderer::CreateHeadless({100, 100}, {}, &error);
    ASSERT_TRUE(r) << error;
    const glm::vec2 small = r->MeasureText("12/50", 10.0f);
    const glm::vec2 big = r->MeasureText("12/50", 40.0f);
    EXPECT_NEAR(big.x, 4.0f * small.x, 1e-3f);
    EXPECT_NEAR(big.y, 40.0f, 1e-3f);  // one line is as tall as the size
    // Five characters must be wider than four of the digit 1.
    EXPECT_GT(small.x, r->MeasureText("1", 10.0f).x * 4.0f);
    EXPECT_GT(r->MeasureText("12\n50", 10.0f).y, 1.9f * small.y);
    EXPECT_EQ(r->MeasureText("", 10.0f).x, 0.0f);
    // Bold is the display face, not the small print's; a byte outside ASCII measures like '?'.
    EXPECT_NE(small.x, r->MeasureText("12/50", 10.0f, Font::Regular).x);
    // These two bytes are the UTF-8 form of a single character, and together they measure as one
    // '?', not two.
    EXPECT_EQ(r->MeasureText("\xC3\xA9", 10.0f).x, r->MeasureText("?", 10.0f).x);
}

// The atlas is loaded even without a window, so a wrong path already fails at creation, and the
// error must carry the path as given.
TEST(TextFonts, MissingAtlasFailsWithItsName) {
    RendererDesc desc;
    desc.glyphAtlas = "/nonexistent/glyphs";
    std::string error;
    EXPECT_FALSE(Renderer::CreateHeadless({10, 10}, desc, &error));
    EXPECT_NE(error.find("/nonexistent/glyphs"), std::string::npos) << error;
}

}  // namespace
}  // namespace render_test
