// Depth comparison of sprites against nearer opaque geometry, and the scene depth texture.
#include "tests/render/RenderFixture.h"

namespace render_test {
namespace {

// Puts a quad two metres nearer the camera than the origin, then reads back the centre pixel or
// the depth buffer. One parameterised test draws the same wall and sprite under each listed
// comparison, so a case is just a comparison and its expected winner. The other tests check that a
// translucent mesh leaves later shapes visible, and that the depth texture, once enabled, is
// filled by the very next frame.
const Color kBackground = Hex(0xFFFFFF);
const Color kNearWall = Hex(0xE53935);  // opaque, 2 m nearer the camera than the sprite
const Color kSprite = Hex(0x1E88E5);

Mesh Quad(float halfSize) {
    Mesh m;
    m.positions = {{-halfSize, -halfSize, 0},
                   {halfSize, -halfSize, 0},
                   {halfSize, halfSize, 0},
                   {-halfSize, halfSize, 0}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

struct DepthCase {
    friend void PrintTo(const DepthCase& c, std::ostream* os) {
        *os << "comparison " << static_cast<int>(c.test);
    }
    DepthTest test;
    // The wall is drawn first and stores the smaller depth. The sprite's larger depth therefore
    // passes Greater and fails Less and LessEqual, while Always and Disabled ignore what is
    // stored.
    bool spriteShows;
};

class SpriteDepth : public RenderTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(SpriteDepth, ComparisonDecidesWhetherTheSpriteShowsOverNearerGeometry) {
    r->BeginFrame(Background::Solid(kBackground));
    SetTestCamera();
    DrawMesh(*r, Quad(1.0f), glm::translate(glm::mat4(1.0f), {0, 0, 2}), kNearWall,
             DepthTest::LessEqual);
    SpriteMaterial material;
    material.tint = kSprite;
    material.depthTest = GetParam().test;
    r->DrawSprite(material, glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, 1.0f}));
    r->EndFrame();
    const glm::ivec4 centre = At(r->ReadPixels(), PixelOf({0, 0, 0}));
    const Color expected = GetParam().spriteShows ? kSprite : kNearWall;
    EXPECT_TRUE(Near(centre, Bytes(expected), 6))
        << "comparison " << static_cast<int>(GetParam().test) << ": " << Str(centre);
}

INSTANTIATE_TEST_SUITE_P(
    Comparisons, SpriteDepth,
    ::testing::Values(DepthCase{DepthTest::Always, true}, DepthCase{DepthTest::Less, false},
                      DepthCase{DepthTest::LessEqual, false}, DepthCase{DepthTest::Greater, true},
                      DepthCase{DepthTest::Never, false}, DepthCase{DepthTest::Disabled, true}),
    [](const ::testing::TestParamInfo<DepthCase>& info) {
        // gtest needs unique names made of letters, digits and underscores; the enum's number
        // provides that.
        return "Comparison" + std::to_string(static_cast<int>(info.param.test));
    });

TEST_F(RenderTest, TranslucentMeshesDoNotHideWhatFollows) {
    r->BeginFrame(Background::Solid(kBackground));
    SetTestCamera();
    // Same quad, place, colour and comparison as the opaque wall; only the alpha of 0.5 differs.
    DrawMesh(*r, Quad(1.0f), glm::translate(glm::mat4(1.0f), {0, 0, 2}), Hex(0xE53935, 0.5f),
             DepthTest::LessEqual);
    r->DrawCircle({0, 0, 0}, 0.5f, {kSprite});
    r->EndFrame();
    // The far circle is drawn (no depth written by the glass-like quad), tinted by nothing
    // since it came after: its own colour.
    EXPECT_TRUE(Near(At(r->ReadPixels(), PixelOf({0, 0, 0})), Bytes(kSprite), 6));
}

TEST_F(RenderTest, DepthTextureHoldsTheSceneDepthFromItsFirstFrame) {
    EXPECT_EQ(r->SceneDepthTexture(), 0u);
    EXPECT_TRUE(r->ReadDepth().empty());
    r->EnableDepthTexture(true);
    r->BeginFrame(Background::Solid(kBackground));
    SetTestCamera();
    DrawMesh(*r, Quad(1.0f), glm::translate(glm::mat4(1.0f), {0, 0, 2}), kNearWall,
             DepthTest::LessEqual);
    r->EndFrame();
    EXPECT_NE(r->SceneDepthTexture(), 0u);
    const std::vector<float> depth = r->ReadDepth();
    // Switched off before the ASSERT, which leaves the test on failure and would otherwise skip
    // this.
    r->EnableDepthTexture(false);
    ASSERT_EQ(depth.size(), static_cast<size_t>(kWidth) * kHeight);
    const glm::vec3 centre = WorldToScreen(view, projection, {0, 0, 2}, {kWidth, kHeight});
    const glm::ivec2 p(
        engine::FlipScreenY(glm::vec2(centre), kHeight));  // ReadDepth: top row first
    // Rows are stored one after another, kWidth floats each. Both sides are window depths between
    // 0 and 1, so they compare directly.
    EXPECT_NEAR(depth[p.y * kWidth + p.x], centre.z, 1e-4f);
    EXPECT_NEAR(depth[0], 1.0f, 1e-4f);  // corner: nothing drawn, far plane
}

}  // namespace
}  // namespace render_test
