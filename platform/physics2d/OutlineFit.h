#pragma once
// Internal: cuts a closed outline into convex pieces Box2D can take: at most
// kMaxPolygonVertices vertices each, counter-clockwise, no two vertices closer than the weld
// distance and a real area (Box2D's hull would otherwise weld or drop points and give no
// polygon). An outline that crosses or touches itself is replaced by its convex hull.
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/geometry/Polygon.h"
#include "platform/physics2d/Physics2D.h"

namespace engine::physics2d {

/// Fills pieces (cleared first) from the outline and says how it was fitted.
/// weld: points closer than this, m, count as one.
PolygonFit FitOutline(std::span<const glm::vec2> outline, float weld,
                      std::vector<geometry::ConvexPiece>& pieces);

}  // namespace engine::physics2d
