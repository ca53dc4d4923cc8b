// The game as a player sees it: one bot-played run of the first level in an offscreen
// window, read back frame by frame (see GameRun.h).
#include <gtest/gtest.h>

#include "tests/gamerender/GameRun.h"
#include "tests/support/Requirement.h"

namespace gamerender_test {
namespace {

const glm::vec4 kWhite = engine::render::Hex(0xFFFFFF);
const glm::vec4 kOutline = engine::render::Hex(0x1D3557);

class GameRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const GameRun& r = TheRun();
        DROPLETS_REQUIRE(r.skipReason.empty(), "a window with GL: " + r.skipReason);
        ASSERT_TRUE(r.failure.empty()) << r.failure << " (after " << r.frames << " frames)";
    }
    const GameRun& run = TheRun();
};

int Ink(const engine::render::Image& image, const PixelBox& box) {
    return CountNear(image, box, kWhite, 16) + CountNear(image, box, kOutline, 16);
}

TEST_F(GameRenderTest, TheOpeningShowsTheTitleCardWhileItWaits) {
    // The opening waits a second before it loads the game: about 60 frames here.
    EXPECT_GE(run.openingFrames, 55);
    EXPECT_EQ(run.blankOpeningFrames, 0);
    EXPECT_GT(run.titleInk, 0.15) << "the title is drawn";
}

TEST_F(GameRenderTest, TheStartPanelIsOnTheFirstFrameOfTheGameScene) {
    ASSERT_TRUE(run.startPanelActiveOnFirstFrame);
    ASSERT_GT(run.tapToPlay.Area(), 0);
    ASSERT_FALSE(run.afterStartFrame.rgba.empty()) << "the bot never pressed";
    // "TAP TO PLAY" in white with a dark outline fills a good part of its box, and that ink
    // goes with the panel.
    const int before = Ink(run.firstGameFrame, run.tapToPlay);
    const int after = Ink(run.afterStartFrame, run.tapToPlay);
    EXPECT_GT(before, run.tapToPlay.Area() / 8)
        << "ink " << before << " of " << run.tapToPlay.Area();
    EXPECT_GT(before - after, run.tapToPlay.Area() / 10)
        << "before " << before << ", after " << after;
}

TEST_F(GameRenderTest, AfterThePressDropletsAreDrawnBetweenTheSpoutAndTheContainer) {
    ASSERT_GT(run.pourBand.Area(), 0);
    ASSERT_GT(run.dropletsOnThatFrame, 0) << "no droplet was ever alive";
    // A droplet is about 12 pixels across here; the liquid shows as a body of its colour.
    EXPECT_LT(run.liquidPixelsBeforePress, 40);
    EXPECT_GT(run.mostLiquidPixels, run.liquidPixelsBeforePress + 20 * run.dropletsOnThatFrame / 2)
        << run.dropletsOnThatFrame << " droplets";
}

int Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0;
    for (std::size_t p = 0; p < a.size() && p < b.size(); ++p) n += a[p] != b[p];
    return n;
}

TEST_F(GameRenderTest, TheCountLabelChangesOnScreenAsDropletsArrive) {
    ASSERT_GE(run.labels.size(), 3u) << "the count label hardly changed";
    const LabelSample& first = run.labels.front();
    EXPECT_EQ(first.text.rfind("0/", 0), 0u) << first.text;
    int ink = 0;
    for (bool on : first.ink) ink += on;
    EXPECT_GT(ink, first.box.Area() / 10) << "the label is drawn";
    // While it reads 0 the stream already falls behind it: only glyph edges change.
    const int noise = Differing(first.ink, first.lastInk);
    EXPECT_LT(noise, ink / 8);
    for (std::size_t i = 1; i < run.labels.size(); ++i) {
        SCOPED_TRACE(run.labels[i - 1].text + " then " + run.labels[i].text);
        // A changed digit turns over 70 or more pixels at this size.
        EXPECT_GT(Differing(run.labels[i - 1].lastInk, run.labels[i].ink), noise + 20);
    }
}

TEST_F(GameRenderTest, TheWinPanelAppears) {
    ASSERT_TRUE(run.winPanelShown) << "no win in " << run.frames << " frames";
    ASSERT_GT(run.winCard.Area(), 0);
    EXPECT_LT(run.winCardCoverageBefore, 0.5);
    EXPECT_GT(run.winCardCoverage, 0.6) << "the card covers its box in its colour";
}

}  // namespace
}  // namespace gamerender_test
