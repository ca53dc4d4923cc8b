// Frames read back from the GL renderer: background, where shapes land, batching, and the
// bookkeeping (headless counts, resizing, PNG output).
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>

#include "tests/render/RenderFixture.h"

namespace render_test {
namespace {

// Draws small scenes through the GL renderer and checks the result, either as single pixels
// compared with known colours or as the counters in Stats(). The tests share one order:
// BeginFrame, then camera and canvas where needed, the draws, EndFrame, and only then the
// read-back. Shapes are checked from a table in which each entry carries its own draw function and
// sample points. One scene is also recorded by a headless renderer, whose counters must equal
// those of the GL one.
const Color kBackground = Hex(0xE0F0FF);
const Color kRed = Hex(0xE53935);
const Color kBlue = Hex(0x1E88E5);
const Color kGreen = Hex(0x43A047);

TEST_F(RenderTest, SolidBackgroundFillsEveryPixel) {
    r->BeginFrame(Background::Solid(kBackground));
    r->EndFrame();
    const Image img = r->ReadPixels();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    // Misses are counted and checked once, so a wrong background gives one failure instead of one
    // for each pixel.
    int off = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (!Near(At(img, {x, y}), Bytes(kBackground), 1)) ++off;
    EXPECT_EQ(off, 0);
    // The background is a draw call of its own, which is why the draw counts expected further down
    // include one for it.
    EXPECT_EQ(r->Stats().drawCalls, 1);
}

TEST_F(RenderTest, GradientRunsFromTopToBottom) {
    const Color top = Hex(0x80C0FF), bottom = Hex(0xFFFFFF);
    r->BeginFrame(Background::Gradient(top, bottom));
    r->EndFrame();
    const Image img = r->ReadPixels();
    EXPECT_TRUE(Near(At(img, {10, 0}), Bytes(top), 2)) << Str(At(img, {10, 0}));
    EXPECT_TRUE(Near(At(img, {10, kHeight - 1}), Bytes(bottom), 2))
        << Str(At(img, {10, kHeight - 1}));
    // The componentwise average of both ends, so a ramp with correct ends but an uneven middle
    // fails here.
    EXPECT_TRUE(Near(At(img, {10, kHeight / 2}), Bytes(glm::mix(top, bottom, 0.5f)), 3));
}

struct ShapeCase {
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // Runs after both the camera and the UI canvas are set, so a case may draw in world or canvas
    // coordinates.
    std::function<void(Renderer&)> draw;
    Color color;
    std::vector<glm::vec3> inside;  ///< world points, or canvas points with z = -1
    std::vector<glm::vec3> outside;
};

// Adding a shape means adding a table entry; its outside points matter as much as the inside ones,
// since they catch a shape that is too large or has square corners.
class ShapePlacement : public RenderTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapePlacement, CoversItsAreaAndNothingElse) {
    const ShapeCase& c = GetParam();
    r->BeginFrame(Background::Solid(kBackground));
    SetTestCamera();
    r->BeginUI(1080.0f, 1920.0f);  // scale 0.25: canvas point / 4 = pixel
    c.draw(*r);
    r->EndFrame();
    const Image img = r->ReadPixels();
    auto pixel = [&](glm::vec3 p) {
        // A z of exactly -1 marks a canvas point, so a world sample cannot lie at that depth.
        // Canvas y runs downwards like image rows and needs no flip: (324, 288) becomes pixel (81,
        // 72). Fractions are cut off, so (110, 194) becomes (27, 48).
        return p.z == -1.0f ? glm::ivec2(glm::vec2(p) * 0.25f) : PixelOf(p);
    };
    for (glm::vec3 p : c.inside)
        EXPECT_TRUE(Near(At(img, pixel(p)), Bytes(c.color), 4))
            << c.name << " inside at " << p.x << "," << p.y << ": " << Str(At(img, pixel(p)));
    for (glm::vec3 p : c.outside)
        EXPECT_TRUE(Near(At(img, pixel(p)), Bytes(kBackground), 2))
            << c.name << " outside at " << p.x << "," << p.y << ": " << Str(At(img, pixel(p)));
}

// A right triangle whose slanted edge is the line x + y = -0.5. The inside sample (0.5, -1.5) sums
// to -1; the outside sample (1.2, -0.8) sums to 0.4 yet lies within the bounding box, so filling
// the box would fail.
const glm::vec2 kTriangle[] = {{0.0f, -2.0f}, {1.5f, -2.0f}, {0.0f, -0.5f}};
const glm::vec2 kSquare[] = {{-2.0f, 1.0f}, {-1.0f, 1.0f}, {-1.0f, 2.0f}, {-2.0f, 2.0f}};

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapePlacement,
    ::testing::Values(
        // Corner radius 0.2: a point 0.04 m inside both edges at the corner is cut away.
        ShapeCase{"rounded rect",
                  [](Renderer& r) {
                      // The rectangle spans x 0.25 to 1.75 and y 0.5 to 1.5. Its upper right arc
                      // is centred at (1.55, 1.3), and (1.72, 1.47) is 0.24 away from that, beyond
                      // the radius of 0.2.
                      r.DrawRoundedRect({1, 1, 0}, {1.5f, 1}, 0.2f, {kRed});
                  },
                  kRed,
                  {{1, 1, 0}, {1.7f, 1.0f, 0}, {1.0f, 1.45f, 0}},
                  {{2.2f, 1, 0}, {1.72f, 1.47f, 0}, {1, 1.6f, 0}}},
        ShapeCase{"circle",
                  [](Renderer& r) {
                      // The sample (-0.6, -0.6) is 0.57 from the centre: outside the circle but
                      // inside its bounding square.
                      r.DrawCircle({-1, -1, 0}, 0.5f, {kBlue});
                  },
                  kBlue,
                  {{-1, -1, 0}, {-0.56f, -1, 0}},
                  {{-0.6f, -0.6f, 0}, {-1, -0.4f, 0}}},
        ShapeCase{"flat polygon",
                  [](Renderer& r) { DrawPolygon(r, kTriangle, 0.0f, kGreen); },
                  kGreen,
                  {{0.5f, -1.5f, 0}},
                  {{1.2f, -0.8f, 0}, {-0.2f, -1.5f, 0}}},
        ShapeCase{"extruded polygon front face keeps its colour",
                  [](Renderer& r) { DrawPolygon(r, kSquare, 0.0f, kGreen, 1.0f); },
                  kGreen,
                  {{-1.5f, 1.5f, 0}},
                  {{-0.7f, 1.5f, 0}}},
        ShapeCase{"UI rect",
                  [](Renderer& r) {
                      // Position is the top left corner, so this covers x 108 to 540 and y 192 to
                      // 384. The first corner arc is centred at (128, 212): (120, 200) is 14.4
                      // from it and filled, (110, 194) is 25.5 from it and cut away by the radius
                      // of 20.
                      r.DrawUIRect({{108, 192}, {432, 192}}, {kRed}, 20.0f);
                  },
                  kRed,
                  {{324, 288, -1}, {120, 200, -1}},
                  {{324, 400, -1}, {560, 288, -1}, {110, 194, -1}}},
        ShapeCase{"UI rect half filled",
                  [](Renderer& r) {
                      // Half of the 400 width is filled from the left, so colour ends at x = 740.
                      // The samples at 720 and 760 sit on either side of that, and the one at 900
                      // shows that the unfilled part is not drawn at all.
                      r.DrawUIRect({{540, 960}, {400, 100}}, {kBlue}, 0.0f, 0.5f);
                  },
                  kBlue,
                  {{600, 1010, -1}, {720, 1010, -1}},
                  {{760, 1010, -1}, {900, 1010, -1}}},
        // Clipped to 400x400 from (200, 400): the rest of the big rect is cut away; the rect
        // drawn after the clip ends shows whole.
        ShapeCase{"UI rect clipped",
                  [](Renderer& r) {
                      // The clip keeps x 200 to 600 and y 400 to 800. Each of the four outside
                      // samples lies within the big rectangle but past a different side of the
                      // clip.
                      r.ClipUI({{200, 400}, {400, 400}});
                      r.DrawUIRect({{100, 300}, {800, 800}}, {kRed}, 0.0f);
                      r.UnclipUI();
                      // Lies wholly below the clip area, so it can show only if UnclipUI took
                      // effect.
                      r.DrawUIRect({{100, 1300}, {200, 200}}, {kRed}, 0.0f);
                  },
                  kRed,
                  {{400, 600, -1}, {590, 790, -1}, {200, 1400, -1}},
                  {{150, 600, -1}, {700, 600, -1}, {400, 1000, -1}, {400, 340, -1}}},
        ShapeCase{"UI circle",
                  [](Renderer& r) {
                      // The sample (620, 1580) is 113 from the centre, outside the radius of 100
                      // but within the bounding square.
                      r.DrawUICircle({540, 1500}, 100.0f, {kGreen});
                  },
                  kGreen,
                  {{540, 1500, -1}, {630, 1500, -1}},
                  {{540, 1620, -1}, {620, 1580, -1}}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
        std::string name = info.param.name;
        // gtest accepts only letters, digits and underscores here, so "UI rect clipped" becomes
        // "UI_rect_clipped". Names must still differ after that. The cast is needed because
        // isalnum is undefined for negative char values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(RenderTest, SpriteShowsItsTextureTopRowFirst) {
    // Four RGBA texels in four different colours, so a flip along either axis or a swap of red and
    // blue changes at least one sample.
    const std::uint8_t texels[] = {255, 0, 0,   255, 0,   255, 0,   255,   // top: red, green
                                   0,   0, 255, 255, 255, 255, 255, 255};  // bottom: blue, white
    const TextureId tex = r->CreateTexture(texels, 2, 2);
    ASSERT_NE(tex.value, 0u);
    r->BeginFrame(Background::Solid(kBackground));
    SetTestCamera();
    SpriteMaterial material;
    material.texture = tex;
    r->DrawSprite(material, glm::scale(glm::mat4(1.0f), {2.0f, 2.0f, 1.0f}));
    r->EndFrame();
    const Image img = r->ReadPixels();
    // Sample the middle of each texel (linear filtering blends only near the centre lines).
    EXPECT_TRUE(Near(At(img, PixelOf({-0.7f, 0.7f, 0})), {255, 0, 0, 255}, 6));
    // World y points up, so positive y must show the first row of the array.
    EXPECT_TRUE(Near(At(img, PixelOf({0.7f, 0.7f, 0})), {0, 255, 0, 255}, 6));
    EXPECT_TRUE(Near(At(img, PixelOf({-0.7f, -0.7f, 0})), {0, 0, 255, 255}, 6));
    EXPECT_TRUE(Near(At(img, PixelOf({0.7f, -0.7f, 0})), {255, 255, 255, 255}, 6));
}

TEST_F(RenderTest, DrawsWithEqualStateMergeIntoOneCall) {
    r->BeginFrame(Background::Solid(kBackground));
    SetTestCamera();
    // Each rectangle is 0.04 wide and the step is 0.05, so they stay apart while sharing the same
    // state.
    for (int i = 0; i < 100; ++i)
        r->DrawRoundedRect({0.05f * i - 2.5f, 0, 0}, {0.04f, 0.5f}, 0.01f, {kRed});
    r->EndFrame();
    EXPECT_EQ(r->Stats().drawCalls, 2);  // background + all rectangles
    // Two triangles for each of the 100 rectangles; the background adds none to this counter.
    EXPECT_EQ(r->Stats().triangles, 200);

    // Text between shapes needs its own program, so order costs calls: shape, text, shape.
    r->BeginFrame(Background::Solid(kBackground));
    SetTestCamera();
    r->DrawCircle({0, 0, 0}, 0.5f, {kRed});
    r->DrawText("3x", {0, 0, 0}, 1.0f, {});
    r->DrawCircle({1, 0, 0}, 0.5f, {kRed});
    r->EndFrame();
    // Background, circle, text, circle. The two circles have equal state but may not merge across
    // the text, as that would change what is drawn over what.
    EXPECT_EQ(r->Stats().drawCalls, 4);
}

// The same frame recorded without GL must report what the GL renderer really submitted.
void RecordMixedFrame(Renderer& r, std::span<const glm::vec3> droplets, const Mesh& mesh) {
    r.BeginFrame(Background::Gradient(kBackground, Hex(0xFFFFFF)));
    // Set on the renderer passed in, because the same function has to drive both the GL and the
    // headless one with identical input.
    r.SetCamera(glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0)),
                Perspective(45.0f, 0.5625f, 0.1f, 100.0f));
    DrawMesh(r, mesh, glm::mat4(1.0f), kRed, DepthTest::LessEqual);
    r.DrawRoundedRect({0, 1, 0}, {2, 1}, 0.3f, {kGreen});
    r.DrawDroplets(droplets, 0.2f, kBlue);
    r.DrawText("12/50", {0, 2, 0}, 0.5f, {});
    // A comparison other than the mesh's LessEqual, so the frame also contains a change of depth
    // state.
    SpriteMaterial always;
    always.depthTest = DepthTest::Always;
    r.DrawSprite(always, glm::mat4(1.0f));
    r.BeginUI(1080, 1920);
    r.DrawUIRect({{100, 100}, {200, 80}}, {kBlue}, 20.0f);
    r.DrawUIIcon(IconKind::Gear, {500, 500}, 80.0f, kRed);
    r.DrawUIText("TAP TO PLAY", {540, 1500}, 80.0f, {});
    r.EndFrame();
}

TEST_F(RenderTest, HeadlessRendererCountsWhatGlSubmits) {
    const Mesh bar = engine::graphics::MakePlank({4.0f, 0.4f, 0.8f, 0.15f, 8});
    const glm::vec3 droplets[] = {{0, 0, 0}, {0.3f, 0, 0}, {0.6f, 0.1f, 0}};
    std::string error;
    // Same size as the GL frame, so the two sets of counters can be compared one to one.
    auto headless = Renderer::CreateHeadless({kWidth, kHeight}, {}, &error);
    ASSERT_TRUE(headless) << error;
    RecordMixedFrame(*r, droplets, bar);
    RecordMixedFrame(*headless, droplets, bar);
    const FrameStats& gl = r->Stats();
    const FrameStats& counted = headless->Stats();
    EXPECT_EQ(counted.drawCalls, gl.drawCalls);
    EXPECT_EQ(counted.instancedDrawCalls, gl.instancedDrawCalls);
    EXPECT_EQ(counted.dropletInstances, gl.dropletInstances);
    EXPECT_EQ(counted.triangles, gl.triangles);
    // The headless renderer only records, so it has no pixels to return.
    EXPECT_TRUE(headless->ReadPixels().rgba.empty());
}

TEST_F(RenderTest, MeshWithAnIndexPastItsVerticesIsNotDrawn) {
    Mesh quad;
    quad.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // Index 7 is past the four vertices, and only the second triangle uses it.
    quad.indices = {0, 1, 2, 0, 2, 7};
    r->BeginFrame(Background::Solid(kBackground));
    SetTestCamera();
    DrawMesh(*r, quad, glm::mat4(1.0f), kRed, DepthTest::LessEqual);
    r->EndFrame();
    EXPECT_EQ(r->Stats().drawCalls, 1);
    // This point lies in the first triangle, whose indices are all valid. Finding background here
    // shows that the whole mesh is dropped, not just the bad triangle.
    EXPECT_TRUE(Near(At(r->ReadPixels(), PixelOf({0.5f, -0.5f, 0})), Bytes(kBackground), 1));

    quad.indices.back() = 3;  // the same mesh made valid draws
    r->BeginFrame(Background::Solid(kBackground));
    SetTestCamera();
    DrawMesh(*r, quad, glm::mat4(1.0f), kRed, DepthTest::LessEqual);
    r->EndFrame();
    // Same point and same camera as before, so the index alone explains why nothing was drawn the
    // first time.
    EXPECT_TRUE(Near(At(r->ReadPixels(), PixelOf({0.5f, -0.5f, 0})), Bytes(kRed), 6));
}

TEST_F(RenderTest, FrameFollowsTheDrawableSize) {
    Window& window = *SharedGl().window;
    SDL_SetWindowSize(window.Handle(), 200, 300);
    // Lets SDL process the resize; the events themselves are not needed. The renderer is not told
    // about the new size and has to pick it up from the window.
    window.PollEvents([](const SDL_Event&) {});
    r->BeginFrame(Background::Solid(kRed));
    r->EndFrame();
    // Compared with the drawable size and not with 200 x 300, because on a high-density display
    // the drawable has more pixels than the window has units.
    EXPECT_EQ(r->FrameSize(), window.DrawableSize());
    const Image img = r->ReadPixels();
    EXPECT_EQ(img.width, window.DrawableSize().x);
    EXPECT_EQ(img.height, window.DrawableSize().y);
    // The last pixel of the last row, which is filled only if drawing reaches the new edges.
    EXPECT_TRUE(Near(At(img, {img.width - 1, img.height - 1}), Bytes(kRed), 1));
}

TEST_F(RenderTest, SavePNGWritesTheFrame) {
    r->BeginFrame(Background::Solid(kBlue));
    r->EndFrame();
    const std::string path = ::testing::TempDir() + "render_test_frame.png";
    ASSERT_TRUE(r->SavePNG(path));
    std::ifstream in(path, std::ios::binary);
    // Zeroed, so a file that is too short compares unequal instead of exposing stale bytes.
    char signature[8] = {};
    in.read(signature, 8);
    // A PNG file begins with one non-text byte followed by these three letters, hence the offset
    // of 1.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::remove(path.c_str());
    // A folder that does not exist must be reported through the return value.
    EXPECT_FALSE(r->SavePNG("/nonexistent-dir/frame.png"));
}

}  // namespace
}  // namespace render_test
