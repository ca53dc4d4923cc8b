#pragma once
// Internal: an outline as a ring of indices into its points, and the checks on it that
// Triangulate and ConvexPieces share.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::geometry::detail {

/// Twice the signed area of triangle o, a, b: positive for a left turn.
inline float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// Drops ring entries whose point is within `weld` of the previous one, then corners
/// where the outline runs straight on or turns back; repeats until nothing changes.
void SimplifyRing(std::span<const glm::vec2> points, float weld, std::vector<std::uint32_t>& ring);

/// True when no two edges of the ring meet except neighbours at their shared corner.
bool IsSimpleRing(std::span<const glm::vec2> points, std::span<const std::uint32_t> ring);

/// Fills `ring` with the outline's points counter-clockwise, simplified. False when what
/// is left is not a simple polygon with area (the failure rule of Polygon.h).
bool PrepareRing(std::span<const glm::vec2> points, std::vector<std::uint32_t>& ring);

}  // namespace engine::geometry::detail
