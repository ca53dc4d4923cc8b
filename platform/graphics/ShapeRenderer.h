#pragma once
// Flat shapes for the 2.5D look: rounded rectangles, circles, capsules and polygons in the
// object's xy plane, drawn at the object's world z. Sizes are in the object's local units;
// the World* helpers apply the object's position, its rotation about z and its scale, which
// is what a flat-shape draw needs (rotations about x and y are not shown).
#include <vector>

#include "platform/graphics/Renderer.h"

namespace engine::graphics {

enum class ShapeKind : int {
    RoundedRect = 0,  ///< size, cornerRadius (0: square corners)
    Circle = 1,       ///< diameter size.x
    Capsule = 2,      ///< size; the short side is fully rounded
    Polygon = 3,      ///< points (either winding, not crossing itself)
};

class ShapeRenderer : public Renderer {
  public:
    ShapeKind shape = ShapeKind::RoundedRect;
    Vec2 size{1, 1};           ///< local units, centred on the object
    float cornerRadius = 0;    ///< local units (rounded rectangles)
    std::vector<Vec2> points;  ///< polygon outline, local units
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;  ///< local units, drawn inside the edge; 0 none
    float softness = 0;      ///< width of a blurred edge (soft shadows, glows); 0 sharp
    float depth = 0;         ///< polygons: > 0 makes a prism reaching this far back (+z)

    RendererKind kind() const override { return RendererKind::Shape; }
    Bounds bounds() const override;

    /// Centre in world space.
    Vec3 WorldCenter() const;
    /// Size in world units (size times the object's world scale in x and y).
    Vec2 WorldSize() const;
    /// Corner radius in world units: the authored one, or half the short side for a
    /// capsule; never more than half the short side.
    float WorldCornerRadius() const;
    /// Radius of a circle in world units.
    float WorldRadius() const;
    /// Turn about the view axis in radians, counter-clockwise on screen.
    float WorldRotationZ() const;
    /// Outline width in world units.
    float WorldOutlineWidth() const;
    /// Polygon points in world x and y (in order); `out` is cleared first.
    void WorldPoints(std::vector<Vec2>& out) const;
};

}  // namespace engine::graphics
