#pragma once
// Procedural meshes for levels: the bending plank under a container, rounded slabs, discs and
// extruded polygons. Units are the mesh's own; x right, y up, z away from the viewer. Slabs
// are centred on z = 0 (front face at z = -depth / 2). Normals point outward.
#include <span>
#include <vector>

#include "platform/geometry/Polygon.h"
#include "platform/graphics/Mesh.h"

namespace engine::graphics {

struct PlankDesc {
    float length = 4.0f;         ///< along x, centred on the origin
    float thickness = 0.4f;      ///< along y; the top face is at y = thickness / 2
    float depth = 0.6f;          ///< along z
    float cornerRadius = 0.15f;  ///< rounding of the cross-section (clamped to fit)
    int segments = 32;           ///< slices along x; more bend more smoothly
    float bendDepth = 1.0f;      ///< how far the middle sinks at full bend
};

/// A bar with a rounded cross-section sliced along x. Blend shape 0 ("Bend") lowers every
/// vertex by PlankBendOffset of its x: the middle sinks by bendDepth, the ends stay put.
[[nodiscard]] Mesh MakePlank(const PlankDesc& desc);
/// How far the plank's blend shape 0 lowers a point at `x` at weight 100:
/// bendDepth * (1 - (2x / length)^2), 0 at the ends and outside them.
float PlankBendOffset(float x, float length, float bendDepth);

/// A rounded rectangle of `size` (x, y) extruded `depth` along z (0: one flat face).
[[nodiscard]] Mesh MakeRoundedRectSlab(Vec2 size, float cornerRadius, float depth,
                                       int cornerSegments = 6);
/// A disc of `radius` in the xy plane extruded `depth` along z (0: one flat face).
[[nodiscard]] Mesh MakeDisc(float radius, float depth = 0.0f, int segments = 32);
/// A simple polygon (either winding) extruded `depth` along z (0: one flat face). The
/// first vertices are the front outline in the given order, so a flat polygon mesh lists
/// its outline as its vertices. Empty when the outline is no simple polygon (the failure
/// rule of platform/geometry/Polygon.h).
[[nodiscard]] Mesh MakePolygonPrism(std::span<const Vec2> outline, float depth);

/// Buffers BuildPolygonPrism reuses between calls.
struct PrismScratch {
    std::vector<std::uint32_t> triangles;
    geometry::TriangulateScratch triangulate;
};
/// MakePolygonPrism into `out` (its name kept, the rest replaced), reusing the buffers of
/// `out` and `scratch`: a prism rebuilt every frame allocates nothing once warm.
void BuildPolygonPrism(std::span<const Vec2> outline, float depth, Mesh& out,
                       PrismScratch& scratch);

/// Counter-clockwise outline of a rounded rectangle centred on the origin.
std::vector<Vec2> RoundedRectOutline(Vec2 size, float cornerRadius, int cornerSegments = 6);
/// Counter-clockwise outline of a circle centred on the origin (at least 3 points).
std::vector<Vec2> CircleOutline(float radius, int segments = 32);

}  // namespace engine::graphics
