#pragma once
// Meshes: shared triangle data in the mesh's own (model) units, plus blend shapes.
//
// Winding: seen from outside, each triangle runs counter-clockwise on screen (GL's default
// front face). World +z points away from the viewer, so in world terms cross(b - a, c - a)
// of a triangle points into the mesh; `normals` point out of it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/graphics/Bounds.h"

namespace engine::graphics {

/// Per-vertex offsets that a skinned renderer adds in proportion to the shape's weight
/// (weight 100 adds them whole).
struct BlendShape {
    std::string name;
    std::vector<Vec3> deltaPositions;  ///< one per mesh vertex
    std::vector<Vec3> deltaNormals;    ///< one per mesh vertex, or empty to keep the normals
};

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;          ///< stored order is the vertex order
    std::vector<Vec3> normals;            ///< one per position, or empty (flat shading)
    std::vector<Color> colors;            ///< one per position, or empty (white)
    std::vector<std::uint32_t> indices;   ///< three per triangle
    std::vector<BlendShape> blendShapes;  ///< index 0 is blend shape 0
    /// Box around `positions`; RecalculateBounds after editing them.
    Bounds bounds;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }
    /// Index of the blend shape called `shapeName`, or -1.
    int ShapeIndex(const std::string& shapeName) const;
    /// Sets `bounds` from the positions.
    void RecalculateBounds();
    /// Sets smooth normals from the triangles (area weighted, shared vertices averaged).
    void RecalculateNormals();
    /// Empty when the mesh is consistent, else the first fault ("index 7 is past the 4
    /// vertices", ...).
    std::string Validate() const;
};

using MeshPtr = std::shared_ptr<Mesh>;

/// Smooth normals of `positions` under `indices` into `out` (resized to match).
void ComputeNormals(const std::vector<Vec3>& positions, const std::vector<std::uint32_t>& indices,
                    std::vector<Vec3>& out);
/// Fills the blend shape's deltaNormals with the change of smooth normals that its full
/// offsets cause, so a renderer can blend normals along with positions.
void ComputeDeltaNormals(const Mesh& mesh, BlendShape& shape);

}  // namespace engine::graphics
