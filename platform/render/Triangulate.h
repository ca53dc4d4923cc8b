#pragma once
// Internal: ear clipping of a simple polygon into triangles.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine::render::detail {

/// Appends triangles (indices into `points`) covering the simple polygon; either winding.
/// `scratch` is reused between calls. Returns false when the polygon cannot be cut
/// (fewer than three points, or self-intersecting so no ear is left).
bool Triangulate(std::span<const glm::vec2> points, std::vector<std::uint32_t>& out,
                 std::vector<std::uint32_t>& scratch);

}  // namespace engine::render::detail
