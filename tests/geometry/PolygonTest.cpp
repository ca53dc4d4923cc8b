// Outlines of every kind through area, winding, triangles and convex pieces: what a simple
// polygon gives, and that anything else gives nothing (the failure rule of Polygon.h).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/geometry/Polygon.h"
#include "tests/support/Outlines.h"

namespace engine::geometry::test {
namespace {

using Outline = std::vector<glm::vec2>;
// Cap handed to ConvexPieces and then checked on each piece. It also decides when a convex outline
// must come back whole: the square fits in one piece, while the 32-gon is convex but has to be
// split.
constexpr std::size_t kMaxCorners = 8;

using test_support::RegularPolygon;

// Takes the cross product of the two edges meeting at each corner, with indices wrapping past the
// end. For (0,0), (1,0), (1,1) it is 1 * 1 - 0 * 0 = 1, a left turn. The test is strict, so a
// collinear corner or a repeated point gives 0 and fails. An empty outline passes, which is why
// the caller checks the size as well.
bool TurnsLeftEverywhere(const Outline& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if ((b - a).x * (c - b).y - (b - a).y * (c - b).x <= 0.0f) return false;
    }
    return true;
}

// Checks the triangles (index triples into outline) are counter-clockwise and cover area.
void ExpectTrianglesTile(const Outline& outline, const std::vector<std::uint32_t>& tris, float area,
                         const std::string& name) {
    // The loop reads three indices at a time, so a size that is not a multiple of three would run
    // past the end. An ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_EQ(tris.size() % 3, 0u) << name;
    float covered = 0.0f;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        // Indices are checked before use because operator[] on a vector does no range check.
        ASSERT_LT(tris[i], outline.size()) << name;
        ASSERT_LT(tris[i + 1], outline.size()) << name;
        ASSERT_LT(tris[i + 2], outline.size()) << name;
        const Outline tri{outline[tris[i]], outline[tris[i + 1]], outline[tris[i + 2]]};
        const float a = SignedArea(tri);
        EXPECT_GT(a, 0.0f) << name << ": triangle " << i / 3 << " is not counter-clockwise";
        covered += a;
    }
    // The tolerance grows with the area only above 1: an area of 4 allows 4e-4, an area of 0.7
    // still allows 1e-4. Since each triangle should count positively, a gap lowers the sum and an
    // overlap raises it.
    EXPECT_NEAR(covered, area, 1e-4f * std::max(1.0f, area)) << name;
}

// Works like ExpectTrianglesTile, but pieces hold points instead of indices, and the area may be
// off by ten times as much.
void ExpectPiecesTile(const std::vector<ConvexPiece>& pieces, float area, const std::string& name) {
    float covered = 0.0f;
    for (const ConvexPiece& piece : pieces) {
        EXPECT_GE(piece.size(), 3u) << name;
        EXPECT_LE(piece.size(), kMaxCorners) << name;
        EXPECT_TRUE(TurnsLeftEverywhere(piece)) << name << ": a piece is not convex";
        covered += SignedArea(piece);
    }
    EXPECT_NEAR(covered, area, 1e-3f * std::max(1.0f, area)) << name;
}

// One row of the table below. GoogleTest finds PrintTo by argument-dependent lookup and prints the
// name instead of raw bytes when a case fails.
struct OutlineCase {
    friend void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    Outline outline;
    // Positive for counter-clockwise, negative for clockwise; the expected winding is derived from
    // this sign. It is independent of the triangle count: the figure eight has area 1 and still
    // yields no triangles.
    float signedArea;
    std::size_t triangles;  // 0: no simple polygon, so Triangulate and ConvexPieces fail
    // Holds for either winding, and is judged as if repeated points, spikes and points on a
    // straight side were not there.
    bool convex;
};

class Polygon : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(Polygon, AreaWindingTrianglesAndPiecesAgree) {
    const OutlineCase& c = GetParam();
    EXPECT_NEAR(SignedArea(c.outline), c.signedArea, 1e-4f);
    // The zero cases are written as exact zeros in the table, so comparing floats with 0 is exact
    // here.
    const Winding winding = c.signedArea > 0   ? Winding::CounterClockwise
                            : c.signedArea < 0 ? Winding::Clockwise
                                               : Winding::None;
    EXPECT_EQ(WindingOf(c.outline), winding);
    EXPECT_EQ(IsConvex(c.outline), c.convex);

    // The output holds stale triangles first: a failure must leave it empty, not partial.
    std::vector<std::uint32_t> tris{7, 7, 7};
    TriangulateScratch scratch;
    const bool cut = Triangulate(c.outline, tris, scratch);
    const std::optional<std::vector<ConvexPiece>> pieces = ConvexPieces(c.outline, kMaxCorners);
    // Both functions must fail together. The early return keeps the checks below from
    // dereferencing an empty optional.
    if (c.triangles == 0) {
        EXPECT_FALSE(cut);
        EXPECT_TRUE(tris.empty());
        EXPECT_FALSE(pieces.has_value());
        return;
    }
    ASSERT_TRUE(cut);
    EXPECT_EQ(tris.size(), 3 * c.triangles);
    // Triangles and pieces come out counter-clockwise even for a clockwise outline, so their areas
    // add up to the absolute value: the clockwise square has -1 but is covered by +1.
    ExpectTrianglesTile(c.outline, tris, std::abs(c.signedArea), c.name);
    ASSERT_TRUE(pieces.has_value());
    ExpectPiecesTile(*pieces, std::abs(c.signedArea), c.name);
    if (c.convex && c.outline.size() <= kMaxCorners) {
        EXPECT_EQ(pieces->size(), 1u);
    }
}

// Area of a regular n-gon of radius 1 is n / 2 * sin(2 * pi / n), here about 3.121.
const float kArea32 = 16.0f * std::sin(2.0f * std::numbers::pi_v<float> / 32.0f);

// The triangle count is the number of real corners minus two. The L has 6 corners and gives 4; the
// outline with a point on a straight side has 5 points but 4 corners, so 2. The spike adds no area
// and no corner, leaving the square of area 4 with 2 triangles.
INSTANTIATE_TEST_SUITE_P(
    Geometry, Polygon,
    ::testing::Values(
        OutlineCase{"square counter-clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 2, true},
        OutlineCase{"square clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, -1, 2, true},
        OutlineCase{"32-gon", RegularPolygon(32, 1.0f), kArea32, 30, true},
        OutlineCase{"L (concave)", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3, 4, false},
        OutlineCase{"U clockwise (concave)",
                    {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 0}, {0, 0}},
                    -5,
                    6,
                    false},
        OutlineCase{"arrow (two reflex corners)",
                    {{0, 0.4f}, {1, 0.4f}, {1, 0}, {2, 0.5f}, {1, 1}, {1, 0.6f}, {0, 0.6f}},
                    0.7f,
                    5,
                    false},
        OutlineCase{
            "point on a straight side", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 2, 2, true},
        OutlineCase{"repeated point and closing point",
                    {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
                    1,
                    2,
                    true},
        OutlineCase{
            "spike out and back", {{0, 0}, {2, 0}, {2, 2}, {3, 3}, {2, 2}, {0, 2}}, 4, 2, true},
        OutlineCase{"all on one line", {{0, 0}, {1, 0}, {2, 0}}, 0, 0, false},
        OutlineCase{"two points", {{0, 0}, {1, 1}}, 0, 0, false},
        OutlineCase{"one point three times", {{1, 1}, {1, 1}, {1, 1}}, 0, 0, false},
        OutlineCase{"no points", {}, 0, 0, false},
        OutlineCase{"bow tie (crossing)", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0, 0, false},
        OutlineCase{
            "figure eight (crossing)", {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}}, 1, 0, false},
        OutlineCase{"pinched (touches itself)",
                    {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}},
                    2,
                    0,
                    false}));

// Random star-shaped outlines are simple and mostly concave: triangles and pieces must tile
// them whatever the corner count.
TEST(PolygonStars, TrianglesAndPiecesTileRandomStars) {
    // The fixed seed repeats the same sequence on each run, though another standard library may
    // turn it into other radii. The checks therefore may not depend on particular shapes.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> radius(0.4f, 2.0f);
    for (int trial = 0; trial < 200; ++trial) {
        // Runs from 3 to 62 corners, and 200 trials reach each count at least three times.
        const int n = 3 + trial % 60;
        Outline star;
        for (int i = 0; i < n; ++i) {
            // Angles rise by equal steps, at most 120 degrees for n = 3, so the outline circles
            // the origin once without crossing itself. It is counter-clockwise, which is why its
            // area is used below without abs.
            const float a = 2.0f * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.3f) /
                            static_cast<float>(n);
            const float r = radius(rng);
            star.push_back({r * std::cos(a), r * std::sin(a)});
        }
        const std::string name = "trial " + std::to_string(trial);
        const float area = SignedArea(star);
        const std::optional<std::vector<std::uint32_t>> tris = Triangulate(star);
        ASSERT_TRUE(tris.has_value()) << name;
        ExpectTrianglesTile(star, *tris, area, name);
        const std::optional<std::vector<ConvexPiece>> pieces = ConvexPieces(star, kMaxCorners);
        ASSERT_TRUE(pieces.has_value()) << name;
        ExpectPiecesTile(*pieces, area, name);
    }
}

TEST(PolygonHull, HullIsCounterClockwiseWithoutInnerOrCollinearPoints) {
    // Two of the six points must vanish: (0.5, 0) lies on the bottom edge and (0.5, 0.5) inside.
    // The four left are the unit square, with area 1 whatever the input order.
    const Outline bowTie{{0, 0}, {1, 1}, {1, 0}, {0.5f, 0}, {0, 1}, {0.5f, 0.5f}};
    const Outline hull = ConvexHull(bowTie);
    EXPECT_EQ(hull.size(), 4u);
    EXPECT_NEAR(SignedArea(hull), 1.0f, 1e-6f);
    // Points on one line have no area; the hull shrinks to the two ends.
    EXPECT_EQ(ConvexHull(Outline{{0, 0}, {1, 0}, {2, 0}}).size(), 2u);
}

}  // namespace
}  // namespace engine::geometry::test
