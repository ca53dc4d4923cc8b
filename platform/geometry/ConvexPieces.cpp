// Convex pieces: ear-clipped triangles merged back across every diagonal that allows it
// (Hertel-Mehlhorn).
#include <algorithm>
#include <unordered_map>

#include "platform/geometry/Polygon.h"
#include "platform/geometry/Ring.h"

namespace engine::geometry {
namespace {

using glm::vec2;

// Tests each corner with its next two, wrapping at the end. A zero cross product fails as well, so
// collinear corners count as not convex.
bool AllLeftTurns(const std::vector<vec2>& pts) {
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (detail::Cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]) <= 0.0f) return false;
    }
    return true;
}

// Packs a into the high 32 bits, so the two directions of an edge get different keys.
std::uint64_t EdgeKey(std::uint32_t a, std::uint32_t b) {
    return std::uint64_t(a) << 32 | b;
}

// Drops every diagonal whose two sides still make one convex piece of at most `max` corners.
std::vector<std::vector<std::uint32_t>> MergeTriangles(const std::vector<vec2>& p,
                                                       const std::vector<std::uint32_t>& tris,
                                                       std::size_t max) {
    std::vector<std::vector<std::uint32_t>> polys;
    std::unordered_map<std::uint64_t, std::size_t> owner;  // directed edge -> piece on its left
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        const std::size_t id = polys.size();
        polys.push_back({tris[t], tris[t + 1], tris[t + 2]});
        for (std::size_t k = 0; k < 3; ++k) owner[EdgeKey(tris[t + k], tris[t + (k + 1) % 3])] = id;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> diagonals;
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t a = tris[t + k], b = tris[t + (k + 1) % 3];
            // A diagonal appears once in each direction, in the two triangles beside it. The a < b
            // test keeps one of the pair, and outline edges drop out because no triangle holds
            // their reverse.
            if (a < b && owner.count(EdgeKey(b, a))) diagonals.emplace_back(a, b);
        }
    }
    std::vector<vec2> merged;
    std::vector<std::uint32_t> mergedIdx;
    for (auto [a, b] : diagonals) {
        // Looked up afresh for each diagonal, because an earlier merge may have moved the edge to
        // another piece.
        const std::size_t pi = owner[EdgeKey(a, b)], qi = owner[EdgeKey(b, a)];
        if (pi == qi) continue;
        const std::vector<std::uint32_t>& P = polys[pi];
        const std::vector<std::uint32_t>& Q = polys[qi];
        // Both pieces count the shared corners a and b, so two triangles merge into 3 + 3 - 2 = 4
        // corners.
        if (P.size() + Q.size() - 2 > max) continue;
        // Walk P from b round to a, then Q from just after a to just before b.
        mergedIdx.clear();
        // For the diagonal 0 to 2 with P = 0,2,3 and Q = 0,1,2, P adds 2,3,0 and Q adds 1, giving
        // 2,3,0,1.
        const auto pb = std::find(P.begin(), P.end(), b) - P.begin();
        for (std::size_t k = 0; k < P.size(); ++k) mergedIdx.push_back(P[(pb + k) % P.size()]);
        const auto qa = std::find(Q.begin(), Q.end(), a) - Q.begin();
        for (std::size_t k = 1; k + 1 < Q.size(); ++k) mergedIdx.push_back(Q[(qa + k) % Q.size()]);
        merged.clear();
        for (std::uint32_t v : mergedIdx) merged.push_back(p[v]);
        if (!AllLeftTurns(merged)) continue;
        // Q's edges now belong to the merged piece, so later diagonals along them find it. Q's
        // slot is emptied and not erased until the end, which keeps the indices in owner valid.
        for (std::size_t k = 0; k < Q.size(); ++k) owner[EdgeKey(Q[k], Q[(k + 1) % Q.size()])] = pi;
        owner.erase(EdgeKey(a, b));
        owner.erase(EdgeKey(b, a));
        polys[pi] = mergedIdx;
        polys[qi].clear();
    }
    std::erase_if(polys, [](const std::vector<std::uint32_t>& poly) { return poly.empty(); });
    return polys;
}

// A convex counter-clockwise polygon as fans of at most `max` corners.
void SplitConvex(const std::vector<vec2>& poly, std::size_t max, std::vector<ConvexPiece>& pieces) {
    const std::size_t n = poly.size();
    if (n <= max) {
        pieces.push_back(poly);
        return;
    }
    for (std::size_t start = 1; start < n - 1;) {
        // Each piece holds corner 0 and up to max - 1 consecutive others, and the next piece
        // starts at this one's last corner. With n = 6 and max = 4 the pieces are 0,1,2,3 and
        // 0,3,4,5.
        const std::size_t end = std::min(start + max - 2, n - 1);
        ConvexPiece piece{poly[0]};
        for (std::size_t k = start; k <= end; ++k) piece.push_back(poly[k]);
        pieces.push_back(std::move(piece));
        start = end;
    }
}

}  // namespace

std::optional<std::vector<ConvexPiece>> ConvexPieces(std::span<const vec2> outline,
                                                     std::size_t maxVertices) {
    // A piece needs three corners, and with a limit of 2 the loop in SplitConvex would never
    // advance.
    maxVertices = std::max<std::size_t>(maxVertices, 3);
    std::vector<std::uint32_t> ring;
    if (!detail::PrepareRing(outline, ring)) return std::nullopt;
    std::vector<vec2> pts;
    pts.reserve(ring.size());
    for (std::uint32_t i : ring) pts.push_back(outline[i]);
    std::vector<ConvexPiece> pieces;
    if (AllLeftTurns(pts)) {
        SplitConvex(pts, maxVertices, pieces);
        return pieces;
    }
    // The triangle indices refer to pts, which follows the prepared ring, and not to outline.
    std::optional<std::vector<std::uint32_t>> tris = Triangulate(pts);
    if (!tris) return std::nullopt;
    for (const std::vector<std::uint32_t>& poly : MergeTriangles(pts, *tris, maxVertices)) {
        ConvexPiece& piece = pieces.emplace_back();
        for (std::uint32_t v : poly) piece.push_back(pts[v]);
    }
    return pieces;
}

}  // namespace engine::geometry
