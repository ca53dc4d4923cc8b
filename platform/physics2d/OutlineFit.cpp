#include "platform/physics2d/OutlineFit.h"

namespace engine::physics2d {
namespace {

float DistanceSquared(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// A piece needs three points more than half the weld distance apart and a real area.
bool UsablePiece(const geometry::ConvexPiece& piece, float weld) {
    const float half2 = 0.25f * weld * weld;
    int distinct = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        bool repeated = false;
        for (std::size_t j = 0; j < i; ++j)
            repeated = repeated || DistanceSquared(piece[i], piece[j]) < half2;
        distinct += repeated ? 0 : 1;
    }
    return distinct >= 3 && geometry::SignedArea(piece) > weld * weld;
}

}  // namespace

PolygonFit FitOutline(std::span<const glm::vec2> outline, float weld,
                      std::vector<geometry::ConvexPiece>& pieces) {
    pieces.clear();
    const std::vector<glm::vec2> pts = geometry::Simplify(outline, weld);
    if (pts.size() < 3) return PolygonFit::Degenerate;
    PolygonFit fit = geometry::IsConvex(pts) ? PolygonFit::Convex : PolygonFit::Decomposed;
    auto cut = geometry::ConvexPieces(pts, kMaxPolygonVertices);
    if (!cut) {
        // Three or more corners yet no simple polygon: it crosses or touches itself.
        fit = PolygonFit::Hull;
        cut = geometry::ConvexPieces(geometry::Simplify(geometry::ConvexHull(outline), weld),
                                     kMaxPolygonVertices);
    }
    if (cut) pieces = std::move(*cut);
    std::erase_if(pieces,
                  [weld](const geometry::ConvexPiece& piece) { return !UsablePiece(piece, weld); });
    return pieces.empty() ? PolygonFit::Degenerate : fit;
}

}  // namespace engine::physics2d
