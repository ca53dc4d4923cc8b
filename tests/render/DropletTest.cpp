// Droplets become one liquid body: one instanced call for all of them, the liquid colour
// where they are, neighbours bridged into one surface, background elsewhere.
#include "tests/render/RenderFixture.h"

namespace render_test {
namespace {

const Color kBackground = Hex(0xFFF1E6);
const Color kLiquid = Hex(0x1D8CF8);
constexpr float kRadius = 0.3f;

class DropletTest : public RenderTest {
  protected:
    Image Draw(std::span<const glm::vec3> centers) {
        r->BeginFrame(Background::Solid(kBackground));
        SetTestCamera();
        r->DrawDroplets(centers, kRadius, kLiquid);
        r->EndFrame();
        return r->ReadPixels();
    }
};

TEST_F(DropletTest, AllDropletsGoInOneInstancedDrawCall) {
    std::vector<glm::vec3> grid;
    for (int i = 0; i < 300; ++i)
        grid.push_back({-2.0f + 0.2f * (i % 20), -3.0f + 0.4f * (i / 20), 0});
    Draw(grid);
    const FrameStats& s = r->Stats();
    EXPECT_EQ(s.instancedDrawCalls, 1);
    EXPECT_EQ(s.dropletInstances, 300);
    EXPECT_EQ(s.drawCalls, 3);  // background, the droplet field, the liquid surface pass
}

TEST_F(DropletTest, LiquidColourAtADropletAndBackgroundAroundIt) {
    const glm::vec3 one[] = {{0, 0, 0}};
    const Image img = Draw(one);
    EXPECT_TRUE(Near(At(img, PixelOf({0, 0, 0})), Bytes(kLiquid), 4))
        << Str(At(img, PixelOf({0, 0, 0})));
    for (glm::vec3 p : {glm::vec3(2 * kRadius, 0, 0), glm::vec3(0, -2 * kRadius, 0),
                        glm::vec3(1.3f * kRadius, 1.3f * kRadius, 0)})
        EXPECT_TRUE(Near(At(img, PixelOf(p)), Bytes(kBackground), 1)) << Str(At(img, PixelOf(p)));
    // A lone droplet shows at its own radius: liquid at 0.8 r, none at 1.2 r.
    EXPECT_FALSE(Near(At(img, PixelOf({0.8f * kRadius, 0, 0})), Bytes(kBackground), 10));
    EXPECT_TRUE(Near(At(img, PixelOf({1.2f * kRadius, 0, 0})), Bytes(kBackground), 1));
}

TEST_F(DropletTest, EdgeIsDarkerThanTheBody) {
    const glm::vec3 one[] = {{0, 0, 0}};
    const Image img = Draw(one);
    // One pixel inside the right edge (away from the highlight, which faces up-left).
    const glm::ivec2 centre = PixelOf({0, 0, 0});
    const glm::ivec2 edge = PixelOf({kRadius, 0, 0}) - glm::ivec2(2, 0);
    auto luma = [](glm::ivec4 c) { return c.x + c.y + c.z; };
    EXPECT_LT(luma(At(img, edge)), luma(At(img, centre)) - 40)
        << Str(At(img, edge)) << " vs " << Str(At(img, centre));
}

struct PairCase {
    friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.spacing << " radii"; }
    float spacing;  ///< centre distance in radii
    bool bridged;   ///< liquid at the midpoint
};

class DropletPair : public DropletTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(DropletPair, NearNeighboursMergeIntoOneSurface) {
    const float half = 0.5f * GetParam().spacing * kRadius;
    const glm::vec3 pair[] = {{-half, 0, 0}, {half, 0, 0}};
    const Image img = Draw(pair);
    const bool background = Near(At(img, PixelOf({0, 0, 0})), Bytes(kBackground), 1);
    EXPECT_EQ(!background, GetParam().bridged)
        << "spacing " << GetParam().spacing << ": " << Str(At(img, PixelOf({0, 0, 0})));
}

INSTANTIATE_TEST_SUITE_P(Spacings, DropletPair,
                         ::testing::Values(PairCase{1.5f, true}, PairCase{2.4f, true},
                                           PairCase{4.0f, false}, PairCase{6.0f, false}),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                             return "Spacing" +
                                    std::to_string(
                                        static_cast<int>(10.0f * info.param.spacing + 0.5f)) +
                                    "Tenths";
                         });

TEST_F(DropletTest, NoDropletsNoDropletPass) {
    Draw({});
    EXPECT_EQ(r->Stats().instancedDrawCalls, 0);
    EXPECT_EQ(r->Stats().drawCalls, 1);
}

}  // namespace
}  // namespace render_test
