// A holder keeps the water whose droplets lie inside its box between its walls, whatever
// put the droplet there (a body or none: the renderer sees only where each one is), and
// leaves every droplet outside its box alone.
#include <ostream>
#include <vector>

#include "tests/render/RenderFixture.h"

namespace render_test {
namespace {

const Color kBackground = Hex(0xFFF1E6);
const Color kLiquid = Hex(0x1D8CF8);
constexpr float kRadius = 0.09f;
// A glass 2 m wide and 1.6 m tall, walls 0.1 m: its inner outline at x = +-0.9.
const LiquidHolder kGlass{{0, 0, 0}, {1.0f, 0.8f}, 0.1f};

struct HolderCase {
    const char* name;
    glm::vec3 droplet;  // a little column of droplets from here down
    glm::vec3 probe;    // the point looked at
    bool liquid;        // whether the probe shows the liquid
};

const HolderCase kCases[] = {
    // Droplets against a wall, inside the box: nothing past the inner outline,
    {"HeldAtTheWallStopsAtTheInnerOutline", {0.88f, 0.2f, 0}, {0.95f, 0.1f, 0}, false},
    // however far the field would reach, out to beyond the drawn glass,
    {"HeldAtTheWallShowsNothingOutside", {0.97f, 0.2f, 0}, {1.04f, 0.1f, 0}, false},
    // while between the walls they show as they are.
    {"HeldWaterShowsBetweenTheWalls", {0.5f, 0.2f, 0}, {0.5f, 0.1f, 0}, true},
    // Over the rim (a stream pouring in) and beside the glass the liquid is free.
    {"OverTheRimIsFree", {0.95f, 1.2f, 0}, {1.0f, 1.1f, 0}, true},
    {"BesideTheGlassIsFree", {1.2f, 0.2f, 0}, {1.2f, 0.1f, 0}, true},
};

void PrintTo(const HolderCase& c, std::ostream* os) {
    *os << c.name;
}

class LiquidHolderTest : public RenderTest, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(LiquidHolderTest, TheGlassClipsOnlyTheWaterInsideIt) {
    const HolderCase& c = GetParam();
    std::vector<Droplet> column;
    for (int i = 0; i < 4; ++i) column.push_back({c.droplet - glm::vec3(0, 0.06f * i, 0), {}});
    r->BeginFrame(Background::Solid(kBackground));
    SetTestCamera();
    const LiquidHolder holders[] = {kGlass};
    r->DrawDroplets(column, kRadius, kLiquid, holders);
    r->EndFrame();
    const Image img = r->ReadPixels();
    const glm::ivec4 probe = At(img, PixelOf(c.probe));
    if (c.liquid)
        EXPECT_FALSE(Near(probe, Bytes(kBackground), 10)) << "no liquid: " << Str(probe);
    else
        EXPECT_TRUE(Near(probe, Bytes(kBackground), 1)) << "liquid past the wall: " << Str(probe);
}

INSTANTIATE_TEST_SUITE_P(Cases, LiquidHolderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace render_test
