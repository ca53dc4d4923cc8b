// Mesh renderers and blend-shape deformation.
#include "platform/graphics/MeshRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace engine::graphics {

// Computes the bounds of mesh renderers and the deformed geometry of skinned ones. SetShapeWeight
// only stores a weight and marks the cache dirty; the readers of deformed data call Refresh, which
// rebuilds positions, normals and box together when they are stale. The cache is mutable, so const
// reads can write to it.
Bounds MeshRenderer::bounds() const {
    if (!mesh) return {transform().Position(), Vec3(0, 0, 0)};
    return TransformBounds(mesh->bounds, transform().LocalToWorld());
}

void SkinnedMeshRenderer::SetShapeWeight(int index, float weight) {
    if (!sharedMesh || index < 0 || index >= sharedMesh->blendShapeCount()) return;
    weight = std::clamp(weight, 0.0f, 100.0f);
    const auto i = static_cast<std::size_t>(index);
    // Weights are stored from the first valid call on, with the other shapes at 0. They belong to
    // indices, not to a mesh, and stay when sharedMesh is replaced.
    if (weights_.size() <= i)
        weights_.resize(static_cast<std::size_t>(sharedMesh->blendShapeCount()), 0.0f);
    // An unchanged weight must not mark the cache dirty, or the next read would rebuild it for
    // nothing.
    if (weights_[i] == weight) return;
    weights_[i] = weight;
    dirty_ = true;
}

float SkinnedMeshRenderer::ShapeWeight(int index) const {
    if (!sharedMesh || index < 0 || index >= sharedMesh->blendShapeCount()) return 0;
    const auto i = static_cast<std::size_t>(index);
    return i < weights_.size() ? weights_[i] : 0.0f;
}

void SkinnedMeshRenderer::Refresh() const {
    const Mesh* m = sharedMesh.get();
    // A different mesh (or one whose vertex count changed) makes the cache stale too.
    const std::size_t n = m ? m->positions.size() : 0;
    // dirty_ starts true, so the first read builds even without a mesh.
    if (!dirty_ && cachedFor_ == m && cachedVertices_ == n) return;
    cachedFor_ = m;
    cachedVertices_ = n;
    dirty_ = false;
    // Counts rebuilds, not weight changes: three weights set between two reads raise it once.
    ++version_;
    if (!m) {
        positions_.clear();
        normals_.clear();
        localBounds_ = {};
        return;
    }
    positions_.assign(m->positions.begin(), m->positions.end());
    const bool withNormals = m->normals.size() == n;
    if (withNormals)
        normals_.assign(m->normals.begin(), m->normals.end());
    else
        normals_.clear();
    bool normalsMoved = false;
    // After a change of mesh there may be more weights than shapes; the extra ones are skipped.
    const std::size_t shapes = std::min(weights_.size(), m->blendShapes.size());
    for (std::size_t s = 0; s < shapes; ++s) {
        // Weight 50 gives 0.5, so an offset of -1 in y lowers the vertex by 0.5.
        const float w = weights_[s] / 100.0f;
        if (w == 0) continue;
        const BlendShape& shape = m->blendShapes[s];
        if (shape.deltaPositions.size() == n)
            for (std::size_t i = 0; i < n; ++i) positions_[i] += shape.deltaPositions[i] * w;
        if (withNormals && shape.deltaNormals.size() == n) {
            for (std::size_t i = 0; i < n; ++i) normals_[i] += shape.deltaNormals[i] * w;
            normalsMoved = true;
        }
    }
    // Blended normals lose unit length. Without normal offsets the mesh's own normals stay exactly
    // as stored.
    if (normalsMoved)
        for (Vec3& v : normals_) {
            const float len = glm::length(v);
            if (len > 0) v /= len;
        }
    localBounds_ = Bounds::Of(positions_);
}

// Returns the cache itself, so its contents change with the next rebuild; copy them to keep them.
const std::vector<Vec3>& SkinnedMeshRenderer::DeformedPositions() const {
    Refresh();
    return positions_;
}

const std::vector<Vec3>& SkinnedMeshRenderer::DeformedNormals() const {
    Refresh();
    return normals_;
}

// `out` must not be sharedMesh, whose blend shapes would be cleared. Without a mesh, `out` keeps
// its name and ends up with no geometry.
void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    Refresh();
    out.positions.assign(positions_.begin(), positions_.end());
    out.normals.assign(normals_.begin(), normals_.end());
    out.blendShapes.clear();
    if (sharedMesh) {
        out.name = sharedMesh->name;
        out.colors.assign(sharedMesh->colors.begin(), sharedMesh->colors.end());
        out.indices.assign(sharedMesh->indices.begin(), sharedMesh->indices.end());
    } else {
        out.colors.clear();
        out.indices.clear();
    }
    out.bounds = localBounds_;
}

Bounds SkinnedMeshRenderer::localBounds() const {
    Refresh();
    return localBounds_;
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (!sharedMesh) return {transform().Position(), Vec3(0, 0, 0)};
    return TransformBounds(localBounds(), transform().LocalToWorld());
}

// Refreshes first, so the number belongs to the data the other readers return now.
unsigned SkinnedMeshRenderer::DeformVersion() const {
    Refresh();
    return version_;
}

}  // namespace engine::graphics
