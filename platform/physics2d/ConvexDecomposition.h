#pragma once
// Cuts a closed outline into convex pieces Box2D can take: at most kMaxPolygonVertices
// vertices each, counter-clockwise, no two vertices closer than the weld distance and a
// real area (Box2D's hull would otherwise weld or drop points and give no polygon).
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/physics2d/Physics2D.h"

namespace engine::physics2d {

using ConvexPiece = std::vector<glm::vec2>;

/// Fills pieces (cleared first) from the outline and says how it was fitted.
/// weld: points closer than this, m, count as one.
PolygonFit DecomposeOutline(std::span<const glm::vec2> outline, float weld,
                            std::vector<ConvexPiece>& pieces);

/// Convex hull of the points, counter-clockwise, collinear points dropped.
std::vector<glm::vec2> ConvexHull(std::span<const glm::vec2> points);

/// Signed area of a closed outline, m^2 (positive when counter-clockwise).
float SignedArea(std::span<const glm::vec2> outline);

}  // namespace engine::physics2d
