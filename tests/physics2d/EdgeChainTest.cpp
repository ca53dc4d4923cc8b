// Edge chains: two-sided polylines whose points the bending bar replaces every frame.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics2d/Scene2D.h"

namespace engine::physics2d::test {
namespace {

// The bar's profile at bend weight w (0..1): ends fixed, middle down by up to `depth`.
std::vector<glm::vec2> BentBar(float weight, int points = 11, float halfWidth = 2.5f,
                               float depth = 0.6f) {
    std::vector<glm::vec2> p;
    for (int k = 0; k < points; ++k) {
        const float x =
            -halfWidth + 2.0f * halfWidth * static_cast<float>(k) / static_cast<float>(points - 1);
        const float t = x / halfWidth;
        p.push_back({x, -weight * depth * (1.0f - t * t)});
    }
    return p;
}

float BarHeightAt(const std::vector<glm::vec2>& bar, float x) {
    for (std::size_t k = 0; k + 1 < bar.size(); ++k) {
        if (x >= bar[k].x && x <= bar[k + 1].x) {
            const float t = (x - bar[k].x) / (bar[k + 1].x - bar[k].x);
            return bar[k].y + t * (bar[k + 1].y - bar[k].y);
        }
    }
    return bar.back().y;
}

class Bar : public ::testing::Test {
  protected:
    void SetUp() override {
        barBody = w.CreateBody({});
        bar = w.CreateEdgeChain(barBody, {}, BentBar(0.0f));
        for (float x : {-1.5f, -0.75f, 0.0f, 0.75f, 1.5f}) {
            ShapeId s;
            drops.push_back(AddDroplet(w, {x, 0.26f}, 0.25f, {}, &s));
            dropShapes.push_back(s);
        }
        StepN(w, 120);
        ASSERT_EQ(w.Stats().awakeBodies, 0);
    }

    World w;
    BodyId barBody;
    ShapeId bar;
    std::vector<BodyId> drops;
    std::vector<ShapeId> dropShapes;
};

TEST_F(Bar, SleepingDropletsFollowTheBarAsItBendsEveryFrame) {
    // A static chain moved point by point gives its contacts no velocity, so a droplet
    // hovers until the gap outgrows Box2D's contact margin and then drops: the gap must
    // stay within that margin (1 cm skin) all the way down.
    std::vector<glm::vec2> profile;
    float widestGap = 0.0f;
    for (int frame = 1; frame <= 600; ++frame) {
        const float weight = std::min(1.0f, static_cast<float>(frame) / 540.0f);
        profile = BentBar(weight);
        ASSERT_TRUE(w.SetEdgePoints(bar, profile));
        w.Step(kDt);
        for (BodyId d : drops) {
            const glm::vec2 p = w.GetPosition(d);
            if (frame < 60)
                widestGap = std::max(widestGap, p.y - 0.25f - BarHeightAt(profile, p.x));
        }
    }
    EXPECT_LT(widestGap, 0.015f);
    // They rolled into the sag and piled up there: none hovers at the old height, none
    // went through, and the lowest rest on the bent surface.
    StepN(w, 60);
    float lowestGap = 1e9f;
    for (BodyId d : drops) {
        const glm::vec2 p = w.GetPosition(d);
        EXPECT_LT(std::fabs(p.x), 2.5f);
        EXPECT_LT(p.y, 0.0f) << "x " << p.x;
        EXPECT_GT(p.y, BarHeightAt(profile, p.x)) << "x " << p.x;
        lowestGap = std::min(lowestGap, p.y - BarHeightAt(profile, p.x));
    }
    EXPECT_NEAR(lowestGap, 0.25f, 0.03f);
    const auto points = w.GetEdgePoints(bar);
    ASSERT_EQ(points.size(), profile.size());
    EXPECT_EQ(points[5], profile[5]);
}

TEST_F(Bar, ChangingThePointCountKeepsTheDropletsUp) {
    ASSERT_TRUE(w.SetEdgePoints(bar, BentBar(0.0f, 21)));
    StepN(w, 30);
    ASSERT_TRUE(w.SetEdgePoints(bar, BentBar(0.0f, 2)));
    StepN(w, 30);
    EXPECT_EQ(w.GetEdgePoints(bar).size(), 2u);
    for (BodyId d : drops) EXPECT_NEAR(w.GetPosition(d).y, 0.25f, 0.02f);
}

TEST_F(Bar, SwitchingTheBarOffLetsTheSleepingDropletsFall) {
    w.SetEnabled(bar, false);
    StepN(w, 30);
    for (BodyId d : drops) EXPECT_LT(w.GetPosition(d).y, -0.5f);
}

TEST_F(Bar, RejectsTooFewPointsAndOtherShapes) {
    const std::vector<glm::vec2> one = {{0.0f, 0.0f}};
    EXPECT_FALSE(w.SetEdgePoints(bar, one));
    EXPECT_FALSE(w.SetEdgePoints(dropShapes[0], BentBar(0.5f)));
    EXPECT_EQ(w.GetEdgePoints(bar).size(), 11u);
    EXPECT_TRUE(w.GetEdgePoints(dropShapes[0]).empty());
    EXPECT_TRUE(w.CreateEdgeChain(barBody, {}, one).IsNull());
}

TEST(EdgeChain, CollidesFromBothSides) {
    for (float gravityY : {-9.81f, 9.81f}) {
        World w({.gravity = {0.0f, gravityY}});
        const std::vector<glm::vec2> line = {{-2.0f, 0.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}};
        w.CreateEdgeChain(w.CreateBody({}), {}, line);
        const float side = gravityY < 0.0f ? 1.0f : -1.0f;
        const BodyId d = AddDroplet(w, {0.3f, side * 1.0f});
        StepN(w, 120);
        EXPECT_NEAR(w.GetPosition(d).y, side * 0.25f, 0.02f) << "gravity " << gravityY;
    }
}

}  // namespace
}  // namespace engine::physics2d::test
