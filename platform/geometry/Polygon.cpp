// Area, winding, simplification, convexity and hulls of outlines.
#include "platform/geometry/Polygon.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/Ring.h"

namespace engine::geometry {
namespace detail {
namespace {

using glm::vec2;

// A turn whose sine is below this counts as straight (and a reversal as a spike).
constexpr float kStraightSine = 1e-4f;

float DistanceSquared(vec2 a, vec2 b) {
    const vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// The cross product of the two edges is |ab| * |bc| * sin(turn), so scaling the limit by both
// lengths makes the test independent of the outline's size. Only the sine is checked, so a
// reversal passes too, as does an edge of zero length (0 <= 0).
bool Straight(vec2 a, vec2 b, vec2 c) {
    const vec2 e1 = b - a, e2 = c - b;
    const float turn = e1.x * e2.y - e1.y * e2.x;
    return std::fabs(turn) <=
           kStraightSine * std::sqrt(DistanceSquared(a, b)) * std::sqrt(DistanceSquared(b, c));
}

// A bounding box test only: it means "on the segment" just for a p already known to be collinear
// with a and b, which SegmentsMeet checks first.
bool OnSegment(vec2 a, vec2 b, vec2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

int Sign(float v) {
    return (v > 0.0f) - (v < 0.0f);
}

// True when segments ab and cd share any point, touching included.
bool SegmentsMeet(vec2 a, vec2 b, vec2 c, vec2 d) {
    // Each sign tells on which side of one segment an end of the other lies. Opposite signs in
    // both pairs are a true crossing; a zero is an end on the other's line, left to OnSegment.
    // With a (0,0), b (2,0), c (1,0), d (1,1) the signs are 1, -1, 0, 1, so c touching ab is what
    // reports the meeting.
    const int d1 = Sign(Cross(c, d, a));
    const int d2 = Sign(Cross(c, d, b));
    const int d3 = Sign(Cross(a, b, c));
    const int d4 = Sign(Cross(a, b, d));
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) ||
           (d3 == 0 && OnSegment(a, b, c)) || (d4 == 0 && OnSegment(a, b, d));
}

}  // namespace

void SimplifyRing(std::span<const vec2> points, float weld, std::vector<std::uint32_t>& ring) {
    const float weld2 = weld * weld;
    bool changed = true;
    while (changed && ring.size() >= 3) {
        const std::size_t before = ring.size();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            // Compacts in place, comparing with the last point kept rather than the last one read,
            // so a run of tiny steps cannot drift away unnoticed.
            if (kept == 0 || DistanceSquared(points[ring[i]], points[ring[kept - 1]]) > weld2)
                ring[kept++] = ring[i];
        }
        ring.resize(kept);
        // Trims from the back, so the ring's first entry survives a repeat across the closing
        // edge.
        while (ring.size() > 1 &&
               DistanceSquared(points[ring.front()], points[ring.back()]) <= weld2)
            ring.pop_back();
        changed = ring.size() != before;
        for (std::size_t i = 0; ring.size() >= 3 && i < ring.size();) {
            const std::size_t n = ring.size();
            if (Straight(points[ring[(i + n - 1) % n]], points[ring[i]],
                         points[ring[(i + 1) % n]])) {
                // i stays put, as the next corner has moved into its place. The corner before it
                // has a new neighbour and may now be straight, or a removed spike may leave two
                // equal points side by side, hence another round.
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
}

bool IsSimpleRing(std::span<const vec2> points, std::span<const std::uint32_t> ring) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Starting at i + 2 skips the edge that shares a corner with edge i, and keeps ring[i + 1]
        // in range without a modulo.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsMeet(points[ring[i]], points[ring[i + 1]], points[ring[j]],
                             points[ring[(j + 1) % n]]))
                return false;
        }
    }
    return true;
}

bool PrepareRing(std::span<const vec2> points, std::vector<std::uint32_t>& ring) {
    const std::size_t n = points.size();
    const bool ccw = SignedArea(points) >= 0.0f;
    ring.resize(n);
    // A clockwise outline is read backwards, 3, 2, 1, 0 for four points, while the indices still
    // refer to the caller's order.
    for (std::size_t i = 0; i < n; ++i) ring[i] = static_cast<std::uint32_t>(ccw ? i : n - 1 - i);
    SimplifyRing(points, 0.0f, ring);
    return ring.size() >= 3 && IsSimpleRing(points, ring);
}

}  // namespace detail

float SignedArea(std::span<const glm::vec2> outline) {
    // Summed in double about the first point: long thin outlines keep their small area.
    double twice = 0.0;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        // For the unit square from (0,0) the four terms are 0, 1, 1, 0, giving an area of 1. An
        // empty outline never gets here and yields 0.
        const glm::vec2 a = outline[i] - outline[0], b = outline[(i + 1) % n] - outline[0];
        twice += static_cast<double>(a.x * b.y - a.y * b.x);
    }
    return static_cast<float>(0.5 * twice);
}

Winding WindingOf(std::span<const glm::vec2> outline) {
    const float area = SignedArea(outline);
    return area > 0.0f ? Winding::CounterClockwise
                       : (area < 0.0f ? Winding::Clockwise : Winding::None);
}

std::vector<glm::vec2> Simplify(std::span<const glm::vec2> outline, float weld) {
    std::vector<std::uint32_t> ring(outline.size());
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<std::uint32_t>(i);
    detail::SimplifyRing(outline, weld, ring);
    std::vector<glm::vec2> out;
    out.reserve(ring.size());
    for (std::uint32_t i : ring) out.push_back(outline[i]);
    return out;
}

bool IsConvex(std::span<const glm::vec2> outline) {
    std::vector<std::uint32_t> ring;
    if (!detail::PrepareRing(outline, ring)) return false;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The ring is counter-clockwise by now, so one sign serves both windings. Left turns alone
        // would also accept a five-pointed star; PrepareRing has already rejected it for its
        // crossings.
        if (detail::Cross(outline[ring[i]], outline[ring[(i + 1) % n]],
                          outline[ring[(i + 2) % n]]) <= 0.0f)
            return false;
    }
    return true;
}

std::vector<glm::vec2> ConvexHull(std::span<const glm::vec2> points) {
    std::vector<glm::vec2> pts(points.begin(), points.end());
    std::sort(pts.begin(), pts.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Sorting has put equal points side by side, which unique needs.
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<glm::vec2> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {  // lower chain
        while (k >= 2 && detail::Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    // Walks back from the second-to-last point. The limit k + 1 keeps the pops from removing the
    // lower chain's end, where the upper chain starts. For (0,0), (1,0), (2,0) the middle point is
    // popped from both chains and two points remain.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {  // upper chain
        while (k >= lower && detail::Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    hull.resize(k - 1);  // the last point repeats the first
    return hull;
}

}  // namespace engine::geometry
