// Mesh helpers: bounds, normals, validation.
#include "platform/graphics/Mesh.h"

namespace engine::graphics {

// Derives a mesh's box, smooth normals and blend-shape normal offsets from its positions and
// triangles, and checks that its arrays fit together. ComputeNormals does the work for both
// RecalculateNormals and ComputeDeltaNormals, so they share one winding and weighting. Results are
// stored once and go stale when positions or indices change. Validate reports the first mismatch
// and changes nothing.
int Mesh::ShapeIndex(const std::string& shapeName) const {
    for (std::size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

void Mesh::RecalculateBounds() {
    bounds = Bounds::Of(positions);
}

void Mesh::RecalculateNormals() {
    ComputeNormals(positions, indices, normals);
}

void ComputeNormals(const std::vector<Vec3>& positions, const std::vector<std::uint32_t>& indices,
                    std::vector<Vec3>& out) {
    // `out` must be a different vector from `positions`, which is still read after this reset.
    out.assign(positions.size(), Vec3(0, 0, 0));
    const std::size_t n = positions.size();
    // One or two leftover indices are ignored: 7 indices give two triangles.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        // Our winding makes the cross product point inward; its length weights by area.
        const Vec3 w = -glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        out[a] += w;
        out[b] += w;
        out[c] += w;
    }
    for (Vec3& v : out) {
        const float len = glm::length(v);
        // A vertex used by no triangle, or only by zero-area ones, keeps a zero normal instead of
        // dividing by zero.
        v = len > 0 ? v / len : Vec3(0, 0, 0);
    }
}

void ComputeDeltaNormals(const Mesh& mesh, BlendShape& shape) {
    if (shape.deltaPositions.size() != mesh.positions.size()) return;
    std::vector<Vec3> moved(mesh.positions.size());
    for (std::size_t i = 0; i < moved.size(); ++i)
        moved[i] = mesh.positions[i] + shape.deltaPositions[i];
    std::vector<Vec3> before, after;
    // The base normals are computed afresh, not read from mesh.normals, so the difference holds
    // only what the offsets cause, even if the mesh stores other normals.
    ComputeNormals(mesh.positions, mesh.indices, before);
    ComputeNormals(moved, mesh.indices, after);
    shape.deltaNormals.resize(moved.size());
    for (std::size_t i = 0; i < moved.size(); ++i) shape.deltaNormals[i] = after[i] - before[i];
}

std::string Mesh::Validate() const {
    const std::size_t n = positions.size();
    if (indices.size() % 3 != 0)
        return std::to_string(indices.size()) + " indices are not a whole number of triangles";
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= n)
            return "index " + std::to_string(indices[i]) + " is past the " + std::to_string(n) +
                   " vertices";
    if (!normals.empty() && normals.size() != n)
        return std::to_string(normals.size()) + " normals for " + std::to_string(n) + " vertices";
    if (!colors.empty() && colors.size() != n)
        return std::to_string(colors.size()) + " colours for " + std::to_string(n) + " vertices";
    for (const BlendShape& s : blendShapes) {
        if (s.deltaPositions.size() != n)
            return "blend shape '" + s.name + "' has " + std::to_string(s.deltaPositions.size()) +
                   " offsets for " + std::to_string(n) + " vertices";
        // Normal offsets may be absent, while position offsets must cover every vertex.
        if (!s.deltaNormals.empty() && s.deltaNormals.size() != n)
            return "blend shape '" + s.name + "' has " + std::to_string(s.deltaNormals.size()) +
                   " normal offsets for " + std::to_string(n) + " vertices";
    }
    return {};
}

}  // namespace engine::graphics
