#pragma once
// Simple polygons in the plane: signed area and winding, triangles, convex pieces, hulls.
//
// An outline is a list of points closed implicitly (the last joins the first), of either
// winding; x right, y up, so counter-clockwise has positive area. Repeated points, points
// on a straight run and spikes that turn straight back are allowed: they are skipped.
//
// Failure rule. Triangulate and ConvexPieces take only a simple polygon with area. For
// anything else (fewer than three distinct points, all points on one line, or edges that
// cross or touch each other) they return nothing: false with the output left empty, or
// std::nullopt. Never a partial result and never a fan over the rest. What to do instead
// is the caller's choice (the renderer draws nothing, physics fits the ConvexHull).
//
//   std::vector<std::uint32_t> tris;
//   geometry::TriangulateScratch scratch;  // reused: no allocation once warm
//   if (geometry::Triangulate(outline, tris, scratch)) { ... }
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::geometry {

/// Signed area of the outline, units^2: positive when counter-clockwise.
float SignedArea(std::span<const glm::vec2> outline);

enum class Winding : std::uint8_t { CounterClockwise, Clockwise, None };
/// Which way the outline runs, by the sign of its area; None when the area is zero.
Winding WindingOf(std::span<const glm::vec2> outline);

/// The outline without repeated points (closer than `weld` units to the previous one,
/// also across the closing edge) and without corners where it runs straight on or turns
/// straight back, repeated until nothing changes. Order and winding are kept.
std::vector<glm::vec2> Simplify(std::span<const glm::vec2> outline, float weld = 0.0f);

/// True for a simple polygon with area whose every corner turns the same way (after
/// Simplify): a convex outline of either winding.
bool IsConvex(std::span<const glm::vec2> outline);

/// Convex hull of the points, counter-clockwise, repeated and collinear points dropped;
/// fewer than three points when they all lie on one line.
std::vector<glm::vec2> ConvexHull(std::span<const glm::vec2> points);

/// Buffers Triangulate reuses between calls.
struct TriangulateScratch {
    std::vector<std::uint32_t> ring;
};

/// Triangles covering a simple polygon by ear clipping: index triples into `outline`,
/// each counter-clockwise. Skipped points appear in no triangle. Replaces the contents of
/// `triangles`; on failure (see the rule above) returns false and leaves it empty.
[[nodiscard]] bool Triangulate(std::span<const glm::vec2> outline,
                               std::vector<std::uint32_t>& triangles, TriangulateScratch& scratch);
/// The same, allocating; std::nullopt on failure.
std::optional<std::vector<std::uint32_t>> Triangulate(std::span<const glm::vec2> outline);

using ConvexPiece = std::vector<glm::vec2>;

/// Convex pieces that tile a simple polygon exactly, each counter-clockwise with at most
/// `maxVertices` (>= 3) corners: the triangles merged across every diagonal whose two
/// sides still make one convex piece, a convex outline cut into fans. std::nullopt on
/// failure (see the rule above).
std::optional<std::vector<ConvexPiece>> ConvexPieces(std::span<const glm::vec2> outline,
                                                     std::size_t maxVertices);

}  // namespace engine::geometry
