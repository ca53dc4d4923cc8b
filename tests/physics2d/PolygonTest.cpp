// Polygon shapes from outlines: convex, concave (cut into convex pieces), self-crossing
// (replaced by the convex hull) and degenerate ones.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "tests/physics2d/Scene2D.h"
#include "tests/support/Outlines.h"

namespace engine::physics2d::test {
namespace {

using Outline = std::vector<glm::vec2>;

using test_support::RegularPolygon;

// One outline with the result expected from it. Either point list may be empty, and then that
// check is skipped for the row.
struct OutlineCase {
    const char* name;
    Outline outline;
    PolygonFit fit;
    float area;  // m^2 of what the shape covers
    std::vector<glm::vec2> inside, outside;
};

std::vector<OutlineCase> OutlineCases() {
    // A regular n-gon with circumradius 1 covers n/2 * sin(2 pi / n), here about 3.121. The full
    // circle's 3.142 would still pass the 2 % tolerance, so the area check does not tell the two
    // apart.
    const float n32Area = 0.5f * 32 * std::sin(2 * std::numbers::pi_v<float> / 32);
    // The areas follow from the expected fit. The L is a 2 x 2 square less a unit square, 3, and
    // the U is 3 x 2 less its notch, 5. For Hull rows the area is the hull's: the figure eight
    // gives a 2 x 2 square plus a triangle of base 2 and height 1, so 5. The bow tie's inside
    // points lie between its two lobes, where only the hull reaches.
    return {
        {"unit square",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         PolygonFit::Convex,
         1.0f,
         {{0.5f, 0.5f}},
         {{1.5f, 0.5f}}},
        {"clockwise square",
         {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
         PolygonFit::Convex,
         1.0f,
         {{0.5f, 0.5f}},
         {}},
        {"closing point repeated and a duplicate",
         {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
         PolygonFit::Convex,
         1.0f,
         {{0.5f, 0.5f}},
         {}},
        {"points on a straight side",
         {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}},
         PolygonFit::Convex,
         1.0f,
         {},
         {}},
        {"32-gon",
         RegularPolygon(32, 1.0f),
         PolygonFit::Convex,
         n32Area,
         {{0.9f, 0.0f}},
         {{0.72f, 0.72f}}},
        {"L",
         {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
         PolygonFit::Decomposed,
         3.0f,
         {{0.5f, 1.5f}, {1.5f, 0.5f}},
         {{1.5f, 1.5f}}},
        {"U",
         {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
         PolygonFit::Decomposed,
         5.0f,
         {{0.5f, 1.5f}, {2.5f, 1.5f}},
         {{1.5f, 1.5f}}},
        {"bow tie (crossing)",
         {{0, 0}, {1, 1}, {1, 0}, {0, 1}},
         PolygonFit::Hull,
         1.0f,
         {{0.5f, 0.1f}, {0.5f, 0.9f}},
         {}},
        {"figure eight",
         {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}},
         PolygonFit::Hull,
         5.0f,
         {{-0.5f, 1.0f}},
         {}},
        {"pinched (touches itself)",
         {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}},
         PolygonFit::Hull,
         4.0f,
         {},
         {}},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, PolygonFit::Degenerate, 0.0f, {}, {}},
        {"two points", {{0, 0}, {1, 1}}, PolygonFit::Degenerate, 0.0f, {}, {}},
        {"spike only", {{0, 0}, {1, 0}, {0, 0}}, PolygonFit::Degenerate, 0.0f, {}, {}},
        {"crumbs", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, PolygonFit::Degenerate, 0.0f, {}, {}},
    };
}

TEST(Polygon, OutlinesBecomeTheExpectedShape) {
    for (const OutlineCase& c : OutlineCases()) {
        // No step runs and the body stays at its default pose, so the outline's coordinates serve
        // directly as world points for TestPoint.
        World w({.gravity = {0.0f, 0.0f}});
        const BodyId b = w.CreateBody({.type = BodyType::Dynamic});
        const PolygonResult r = w.CreatePolygon(b, {.density = 1.0f}, c.outline);
        EXPECT_EQ(r.fit, c.fit) << c.name;
        // A rejected outline must leave no shape behind, so there is no mass or point to check for
        // it.
        if (c.fit == PolygonFit::Degenerate) {
            EXPECT_TRUE(r.shape.IsNull()) << c.name;
            EXPECT_EQ(r.pieces, 0) << c.name;
            continue;
        }
        // The point checks below need a live shape, so a failure here ends the whole test and the
        // remaining rows are not tried.
        ASSERT_TRUE(w.IsValid(r.shape)) << c.name;
        // Density 1: the mass is the area covered, which checks the pieces tile the outline.
        EXPECT_NEAR(w.GetMass(b), c.area, 0.02f * c.area) << c.name;
        for (glm::vec2 p : c.inside)
            EXPECT_TRUE(w.TestPoint(r.shape, p)) << c.name << " " << p.x << "," << p.y;
        for (glm::vec2 p : c.outside)
            EXPECT_FALSE(w.TestPoint(r.shape, p)) << c.name << " " << p.x << "," << p.y;
    }
}

// The notch floor is at y = 1 between x = -1 and 1, so a droplet of radius 0.3 rests at 1.3. If
// the outline were filled up to its hull, the droplet would stop on the top at 2.3 instead.
TEST(Polygon, AConcaveGroundHoldsADropletInItsNotch) {
    World w;
    const Outline u = {{-3, 0}, {3, 0}, {3, 2}, {1, 2}, {1, 1}, {-1, 1}, {-1, 2}, {-3, 2}};
    w.CreatePolygon(w.CreateBody({}), {}, u);
    const BodyId d = AddDroplet(w, {0.0f, 3.0f}, 0.3f);
    StepN(w, 120);
    EXPECT_NEAR(w.GetPosition(d).y, 1.3f, 0.02f);
    EXPECT_NEAR(w.GetPosition(d).x, 0.0f, 0.02f);
}

// Outlines of random points usually cross themselves: each must give a usable shape or
// none, never a crash or a body with a broken mass.
TEST(Polygon, RandomScribblesNeverBreakTheWorld) {
    // A fixed seed gives the same scribbles on every run, so a failure can be repeated.
    std::mt19937 rng(777);
    std::uniform_real_distribution<float> coord(-1.0f, 1.0f);
    World w;
    // The floor's top is at y = -5 and its underside at -6, the limit the last check uses.
    AddStaticBox(w, {0.0f, -5.5f}, {20.0f, 0.5f});
    std::vector<BodyId> bodies;
    for (int trial = 0; trial < 100; ++trial) {
        Outline scribble;
        // Point counts run from 3 to 22 and start over every 20 trials. The braces make the x draw
        // happen before the y draw, which keeps the sequence well defined.
        for (int i = 0; i < 3 + trial % 20; ++i) scribble.push_back({coord(rng), coord(rng)});
        // Ten columns and ten rows, 2.5 apart. Scribbles are at most 2 wide and high, so
        // neighbours start with at least 0.5 between them. Trial 37, for example, starts at (5.5,
        // 7.5).
        const glm::vec2 at{2.5f * static_cast<float>(trial % 10) - 12.0f,
                           2.5f * static_cast<float>(trial / 10)};
        const BodyId b = w.CreateBody({.type = BodyType::Dynamic, .position = at});
        const PolygonResult r = w.CreatePolygon(b, {}, scribble);
        // Without a shape the body has nothing to land on and would fall past the floor, so it is
        // kept out of the final height check.
        if (r.fit == PolygonFit::Degenerate) continue;
        EXPECT_GT(w.GetMass(b), 0.0f);
        EXPECT_LE(w.GetMass(b), 4.0f);  // inside the 2 x 2 square the points came from
        bodies.push_back(b);
    }
    StepN(w, 120);
    for (BodyId b : bodies) {
        EXPECT_TRUE(std::isfinite(w.GetPosition(b).x) && std::isfinite(w.GetPosition(b).y));
        // Two seconds of free fall cover about 19.6 m, so a body from the bottom row that missed
        // the floor would be far below this limit.
        EXPECT_GT(w.GetPosition(b).y, -6.0f);
    }
}

}  // namespace
}  // namespace engine::physics2d::test
