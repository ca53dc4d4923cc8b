#pragma once
// Internal: polygon triangulation for the mesh builders.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace engine::graphics::detail {

/// Index triples into `outline` covering a simple polygon of either winding (ear clipping);
/// what cannot be clipped (a polygon that crosses itself) is closed with a fan.
std::vector<std::uint32_t> TriangulatePolygon(std::span<const Vec2> outline);
/// Twice the signed area: positive for a counter-clockwise outline.
float SignedArea2(std::span<const Vec2> outline);

}  // namespace engine::graphics::detail
