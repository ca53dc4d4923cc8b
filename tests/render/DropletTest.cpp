// Droplets become one liquid body: one instanced call for all of them, the liquid colour
// where they are, neighbours bridged into one surface, background elsewhere.
#include <algorithm>
#include <vector>

#include "tests/render/RenderFixture.h"
#include "tests/support/LiquidPalette.h"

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
    EXPECT_TRUE(Near(At(img, PixelOf({0, 0, 0})), Bytes(kLiquid), 12))
        << Str(At(img, PixelOf({0, 0, 0})));
    for (glm::vec3 p : {glm::vec3(2 * kRadius, 0, 0), glm::vec3(0, -2 * kRadius, 0),
                        glm::vec3(1.3f * kRadius, 1.3f * kRadius, 0)})
        EXPECT_TRUE(Near(At(img, PixelOf(p)), Bytes(kBackground), 1)) << Str(At(img, PixelOf(p)));
    // A lone droplet shows at its own radius: liquid at 0.8 r, none at 1.2 r.
    EXPECT_FALSE(Near(At(img, PixelOf({0.8f * kRadius, 0, 0})), Bytes(kBackground), 10));
    EXPECT_TRUE(Near(At(img, PixelOf({1.2f * kRadius, 0, 0})), Bytes(kBackground), 1));
}

/// Every pixel of the frame inside `radius` of a world point, and how far each lies from the
/// liquid's palette.
std::vector<float> PaletteDistances(const Image& img, glm::ivec2 centre, int radius) {
    std::vector<float> out;
    for (int y = centre.y - radius; y <= centre.y + radius; ++y)
        for (int x = centre.x - radius; x <= centre.x + radius; ++x)
            if ((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y) <=
                radius * radius)
                out.push_back(
                    test_support::PaletteDistance(glm::vec3(At(img, {x, y})), glm::vec3(kLiquid)));
    return out;
}

TEST_F(DropletTest, ALoneDropletIsABeadOfTheLiquidsColoursWithALightTop) {
    // Droplet sizes from the game's (about 5 pixels across a radius) to a close-up.
    for (float radius : {0.09f, 0.3f}) {
        SCOPED_TRACE(radius);
        const glm::vec3 one[] = {{0, 0, 0}};
        r->BeginFrame(Background::Solid(kBackground));
        SetTestCamera();
        r->DrawDroplets(one, radius, kLiquid);
        r->EndFrame();
        const Image img = r->ReadPixels();
        const glm::ivec2 centre = PixelOf({0, 0, 0});
        const int inner = PixelOf({radius, 0, 0}).x - centre.x - 1;  // off the blended edge
        ASSERT_GE(inner, 3);
        float worst = 0, luma = 0;
        int n = 0;
        for (float d : PaletteDistances(img, centre, inner)) worst = std::max(worst, d);
        for (int y = -inner; y <= inner; ++y) {
            luma += test_support::Luma(glm::vec3(At(img, centre + glm::ivec2(0, y))));
            ++n;
        }
        EXPECT_LT(worst, 10.0f) << "a pixel outside the liquid's palette";
        // Not a dark marble: as light as the liquid's own colour on average.
        EXPECT_GE(luma / n, test_support::Luma(glm::vec3(Bytes(kLiquid))) - 8.0f);
        // The top (screen rows grow downwards) is lighter than the middle,
        const auto lumaAt = [&](int dy) {
            return test_support::Luma(glm::vec3(At(img, centre + glm::ivec2(0, dy))));
        };
        EXPECT_GT(lumaAt(-inner + 1), lumaAt(0) + 20);
        // and the bottom no dark rim: about the liquid's own lightness.
        EXPECT_GE(lumaAt(inner - 1), test_support::Luma(glm::vec3(Bytes(kLiquid))) - 25);
    }
}

TEST_F(DropletTest, APoolIsLightUnderItsSurfaceAndDeeperBelow) {
    // A block of droplets 0.1 apart, 1.6 m deep: one body of water.
    std::vector<glm::vec3> pool;
    for (int row = 0; row < 16; ++row)
        for (int i = 0; i < 30; ++i)
            pool.push_back({-1.5f + 0.1f * i + 0.05f * (row % 2), -1.0f + 0.1f * row, 0});
    r->BeginFrame(Background::Solid(kBackground));
    SetTestCamera();
    r->DrawDroplets(pool, 0.09f, kLiquid);
    r->EndFrame();
    const Image img = r->ReadPixels();
    // Down the middle from the surface: lighter band, the colour itself, then deeper.
    int top = PixelOf({0, 1.0f, 0}).y;
    while (Near(At(img, {PixelOf({0, 0, 0}).x, top}), Bytes(kBackground), 2)) ++top;
    const int x = PixelOf({0, 0, 0}).x;
    const auto luma = [&](int y) { return test_support::Luma(glm::vec3(At(img, {x, y}))); };
    const float band = luma(top + 2), under = luma(top + 10), deep = luma(top + 60);
    EXPECT_GT(band, under + 20) << band << " " << under;
    EXPECT_GT(under, deep + 15) << under << " " << deep;
    for (int y = top + 1; y < PixelOf({0, -0.9f, 0}).y; ++y)
        EXPECT_LT(test_support::PaletteDistance(glm::vec3(At(img, {x, y})), glm::vec3(kLiquid)),
                  10.0f)
            << "row " << y - top << " under the surface";
    // No streaks: along one row deep inside, the shade barely changes.
    const int row = top + 40;
    float lo = 255, hi = 0;
    for (int px = PixelOf({-1.0f, 0, 0}).x; px < PixelOf({1.0f, 0, 0}).x; ++px) {
        const float l = test_support::Luma(glm::vec3(At(img, {px, row})));
        lo = std::min(lo, l);
        hi = std::max(hi, l);
    }
    EXPECT_LT(hi - lo, 6.0f);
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
