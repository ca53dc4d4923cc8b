/*
 * Turns a closed outline into convex pieces, each counter-clockwise and within the vertex limit.
 * The outline is first cleaned of near-duplicate and straight-on vertices, then tested for
 * self-contact. One that crosses or touches itself is replaced by its convex hull, a convex one is
 * only split by vertex count, and any other is cut into triangles that are merged back while they
 * stay convex. The geometric tests read a positive cross product as a left turn, so winding is
 * settled before cutting starts. The functions share no state; data passes through arguments and
 * results alone.
 */
#include "platform/physics2d/ConvexDecomposition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace engine::physics2d {
namespace {

using glm::vec2;

float Cross(vec2 a, vec2 b) {
    return a.x * b.y - a.y * b.x;
}
// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a,
// zero when the three are in line.
float Cross(vec2 o, vec2 a, vec2 b) {
    return Cross(a - o, b - o);
}
float DistanceSquared(vec2 a, vec2 b) {
    const vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}
float Length(vec2 a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}

// A turn whose sine is below this counts as straight (and a reversal as a spike).
constexpr float kStraightSine = 1e-4f;

// Drops repeated points and vertices where the outline runs straight on or turns back;
// repeats until nothing changes, since each removal can expose another.
std::vector<vec2> CleanOutline(std::span<const vec2> outline, float weld) {
    std::vector<vec2> pts(outline.begin(), outline.end());
    const float weld2 = weld * weld;
    bool changed = true;
    while (changed && pts.size() >= 3) {
        changed = false;
        std::vector<vec2> kept;
        kept.reserve(pts.size());
        for (vec2 p : pts) {
            // Distance is measured from the last point kept, not the last one seen, so closely
            // spaced points cannot all vanish: with a weld of 0.1, x = 0, 0.06, 0.12 keeps 0 and
            // 0.12.
            if (kept.empty() || DistanceSquared(p, kept.back()) >= weld2) kept.push_back(p);
        }
        // The outline is closed, so its tail must also be clear of its first point.
        while (kept.size() > 1 && DistanceSquared(kept.front(), kept.back()) < weld2) {
            kept.pop_back();
        }
        changed = kept.size() != pts.size();
        pts.swap(kept);
        for (std::size_t i = 0; pts.size() >= 3 && i < pts.size();) {
            const std::size_t n = pts.size();
            const vec2 e1 = pts[i] - pts[(i + n - 1) % n];
            const vec2 e2 = pts[(i + 1) % n] - pts[i];
            // The cross product equals both lengths times the sine of the turn, so the test does
            // not depend on scale. Edges (1, 0) and (1, 0.00005) give 0.00005, below 0.0001, and
            // the vertex goes.
            if (std::fabs(Cross(e1, e2)) <= kStraightSine * Length(e1) * Length(e2)) {
                // The index stays put because the next vertex slides into this place; the previous
                // vertex now has a new turn, which the next outer pass checks.
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
    return pts;
}

// Only a bounding box test, so it is valid only for a p already known to be in line with a and b.
bool OnSegment(vec2 a, vec2 b, vec2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

int Sign(float v) {
    return (v > 0.0f) - (v < 0.0f);
}

// True when segments ab and cd share any point, touching included.
bool SegmentsMeet(vec2 a, vec2 b, vec2 c, vec2 d) {
    const int d1 = Sign(Cross(c, d, a));
    const int d2 = Sign(Cross(c, d, b));
    const int d3 = Sign(Cross(a, b, c));
    const int d4 = Sign(Cross(a, b, d));
    // Opposite signs on both tests mean a proper crossing; a zero sign is left to the in-line
    // cases below.
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) ||
           (d3 == 0 && OnSegment(a, b, c)) || (d4 == 0 && OnSegment(a, b, d));
}

bool IsSimple(const std::vector<vec2>& pts) {
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Starting at i + 2 skips the edge that shares a vertex with edge i, which would otherwise
        // count as meeting it.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsMeet(pts[i], pts[i + 1], pts[j], pts[(j + 1) % n])) return false;
        }
    }
    return true;
}

// Demands a strict left turn at each corner, so clockwise or straight corners fail. It looks at
// turns only: a five-pointed star drawn in one stroke would pass, which is why DecomposeOutline
// tests IsSimple first.
bool IsConvex(const std::vector<vec2>& pts) {
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]) <= 0.0f) return false;
    }
    return true;
}

bool InTriangle(vec2 a, vec2 b, vec2 c, vec2 p) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

using Triangle = std::array<int, 3>;

// Ear clipping of a simple counter-clockwise outline.
std::vector<Triangle> EarClip(const std::vector<vec2>& p) {
    const int n = static_cast<int>(p.size());
    std::vector<int> prev(n), next(n);
    for (int i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    // Reads the current links, so a corner's answer can change as its neighbours are clipped.
    auto convex = [&](int i) { return Cross(p[prev[i]], p[i], p[next[i]]) > 0.0f; };
    auto ear = [&](int i) {
        if (!convex(i)) return false;
        const int a = prev[i], c = next[i];
        for (int j = next[c]; j != a; j = next[j]) {
            // Testing the reflex vertices is enough: if any vertex of a simple outline lies in the
            // triangle, a reflex one does too. Points on the border also block the ear.
            if (!convex(j) && InTriangle(p[a], p[i], p[c], p[j])) return false;
        }
        return true;
    };
    std::vector<Triangle> tris;
    tris.reserve(n - 2);
    int remaining = n, i = 0, misses = 0;
    while (remaining > 3) {
        // Rounding can leave a simple outline without a clean ear: take a convex corner then.
        const bool stuck = misses > remaining;
        if (ear(i) || (stuck && convex(i))) {
            tris.push_back({prev[i], i, next[i]});
            next[prev[i]] = next[i];
            prev[next[i]] = prev[i];
            i = prev[i];
            --remaining;
            misses = 0;
        } else {
            i = next[i];
            // With 5 vertices left, any convex corner is accepted once misses reaches 6, and the
            // search gives up at 11 with the triangles found so far.
            if (++misses > 2 * remaining) return tris;  // nothing convex is left
        }
    }
    tris.push_back({prev[i], i, next[i]});
    return tris;
}

// The key is directed: a to b and b to a differ, which lets the two sides of a diagonal have
// separate owners.
std::uint64_t EdgeKey(int a, int b) {
    return std::uint64_t(std::uint32_t(a)) << 32 | std::uint32_t(b);
}

// Hertel-Mehlhorn: drops every triangulation diagonal whose two sides still make one convex
// piece small enough for Box2D.
std::vector<std::vector<int>> MergeTriangles(const std::vector<vec2>& p,
                                             const std::vector<Triangle>& tris) {
    std::vector<std::vector<int>> polys;
    std::unordered_map<std::uint64_t, int> owner;  // directed edge -> polygon on its left
    for (const Triangle& t : tris) {
        const int id = static_cast<int>(polys.size());
        polys.push_back({t[0], t[1], t[2]});
        for (int k = 0; k < 3; ++k) owner[EdgeKey(t[k], t[(k + 1) % 3])] = id;
    }
    std::vector<std::pair<int, int>> diagonals;
    for (const Triangle& t : tris) {
        for (int k = 0; k < 3; ++k) {
            const int a = t[k], b = t[(k + 1) % 3];
            // Outline edges have no reverse twin, so only diagonals pass; a < b takes each of them
            // once.
            if (a < b && owner.count(EdgeKey(b, a))) diagonals.emplace_back(a, b);
        }
    }
    std::vector<vec2> merged;
    std::vector<int> mergedIdx;
    for (auto [a, b] : diagonals) {
        const int pi = owner[EdgeKey(a, b)], qi = owner[EdgeKey(b, a)];
        if (pi == qi) continue;
        const std::vector<int>& P = polys[pi];
        const std::vector<int>& Q = polys[qi];
        // The two pieces share a and b, hence the minus 2: two triangles make a quadrilateral.
        if (P.size() + Q.size() - 2 > static_cast<std::size_t>(kMaxPolygonVertices)) continue;
        // Walk P from b round to a, then Q from just after a to just before b.
        mergedIdx.clear();
        // For a = 0, b = 2, P = {0, 2, 3} and Q = {0, 1, 2}, this yields 2, 3, 0 from P and then 1
        // from Q, still counter-clockwise.
        const auto pb = std::find(P.begin(), P.end(), b) - P.begin();
        for (std::size_t k = 0; k < P.size(); ++k) mergedIdx.push_back(P[(pb + k) % P.size()]);
        const auto qa = std::find(Q.begin(), Q.end(), a) - Q.begin();
        for (std::size_t k = 1; k + 1 < Q.size(); ++k) mergedIdx.push_back(Q[(qa + k) % Q.size()]);
        merged.clear();
        for (int v : mergedIdx) merged.push_back(p[v]);
        if (!IsConvex(merged)) continue;
        // Q's edges include b to a, so the erases have to follow this loop, and Q must be read
        // before it is cleared.
        for (std::size_t k = 0; k < Q.size(); ++k) owner[EdgeKey(Q[k], Q[(k + 1) % Q.size()])] = pi;
        owner.erase(EdgeKey(a, b));
        owner.erase(EdgeKey(b, a));
        polys[pi] = mergedIdx;
        // Emptied rather than erased, since owner holds indices into polys that must stay valid
        // until the loop ends.
        polys[qi].clear();
    }
    std::erase_if(polys, [](const std::vector<int>& poly) { return poly.empty(); });
    return polys;
}

// A convex counter-clockwise polygon as fans of at most kMaxPolygonVertices vertices.
void SplitConvex(const std::vector<vec2>& poly, std::vector<ConvexPiece>& pieces) {
    const std::size_t n = poly.size(), max = kMaxPolygonVertices;
    if (n <= max) {
        pieces.push_back(poly);
        return;
    }
    for (std::size_t start = 1; start < n - 1;) {
        // Each fan is poly[0] plus a run that starts on the previous run's last vertex, so
        // neighbours share an edge. If the limit were 8, ten vertices would give 0, 1 to 7 and
        // then 0, 7, 8, 9.
        const std::size_t end = std::min(start + max - 2, n - 1);
        ConvexPiece piece{poly[0]};
        for (std::size_t k = start; k <= end; ++k) piece.push_back(poly[k]);
        pieces.push_back(std::move(piece));
        start = end;
    }
}

// A piece needs three points more than half the weld distance apart and a real area.
bool UsablePiece(const ConvexPiece& piece, float weld) {
    const float half2 = 0.25f * weld * weld;
    int distinct = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        bool repeated = false;
        for (std::size_t j = 0; j < i; ++j)
            repeated = repeated || DistanceSquared(piece[i], piece[j]) < half2;
        distinct += repeated ? 0 : 1;
    }
    // The area is signed, so a piece wound clockwise is dropped as well.
    return distinct >= 3 && SignedArea(piece) > weld * weld;
}

}  // namespace

float SignedArea(std::span<const vec2> outline) {
    double twice = 0.0;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Taking coordinates relative to the first point keeps the products small for outlines far
        // from the origin. Counter-clockwise gives a positive area, and an empty outline gives 0.
        const vec2 a = outline[i] - outline[0], b = outline[(i + 1) % n] - outline[0];
        twice += static_cast<double>(Cross(a, b));
    }
    return static_cast<float>(0.5 * twice);
}

// Monotone chain: sorts by x then y and builds the lower and upper chains, popping points that do
// not make a left turn. The result is counter-clockwise without in-line points; fewer than three
// distinct points come back as they are, sorted.
std::vector<vec2> ConvexHull(std::span<const vec2> points) {
    std::vector<vec2> pts(points.begin(), points.end());
    std::sort(pts.begin(), pts.end(),
              [](vec2 a, vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<vec2> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {  // lower chain
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    // The last sorted point already ends the lower chain, so the walk starts one before it; lower
    // stops the pops from eating into that chain.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {  // upper chain
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    hull.resize(k - 1);  // the last point repeats the first
    return hull;
}

PolygonFit DecomposeOutline(std::span<const vec2> outline, float weld,
                            std::vector<ConvexPiece>& pieces) {
    pieces.clear();
    std::vector<vec2> pts = CleanOutline(outline, weld);
    PolygonFit fit = PolygonFit::Degenerate;
    if (pts.size() >= 3 && !IsSimple(pts)) {
        // The hull is taken from the raw outline and cleaned again, because its corners may still
        // be closer than the weld distance.
        pts = CleanOutline(ConvexHull(outline), weld);
        if (pts.size() >= 3) {
            fit = PolygonFit::Hull;
            SplitConvex(pts, pieces);
        }
    } else if (pts.size() >= 3) {
        // IsConvex, EarClip and the area filter all expect counter-clockwise order.
        if (SignedArea(pts) < 0.0f) std::reverse(pts.begin(), pts.end());
        if (IsConvex(pts)) {
            fit = PolygonFit::Convex;
            SplitConvex(pts, pieces);
        } else {
            fit = PolygonFit::Decomposed;
            std::vector<vec2> piece;
            for (const std::vector<int>& poly : MergeTriangles(pts, EarClip(pts))) {
                piece.clear();
                for (int v : poly) piece.push_back(pts[v]);
                pieces.push_back(piece);
            }
        }
    }
    std::erase_if(pieces, [weld](const ConvexPiece& piece) { return !UsablePiece(piece, weld); });
    // Losing some pieces leaves the fit unchanged; losing all of them makes it Degenerate.
    return pieces.empty() ? PolygonFit::Degenerate : fit;
}

}  // namespace engine::physics2d
