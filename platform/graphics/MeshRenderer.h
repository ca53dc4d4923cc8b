#pragma once
// Mesh renderers: a shared mesh drawn through the object's transform. The skinned one also
// deforms its mesh by blend-shape weights (0..100 each): a deformed vertex is
//   position + sum over shapes of deltaPositions * weight / 100
// (normals alike, renormalised). The deformed copy is rebuilt lazily, on the first read
// after a weight or the mesh changed, so setting a weight every frame costs nothing until
// something looks at the result.
#include <vector>

#include "platform/graphics/Mesh.h"
#include "platform/graphics/Renderer.h"

namespace engine::graphics {

class MeshRenderer : public Renderer {
  public:
    MeshPtr mesh;  ///< shared; null draws nothing

    RendererKind kind() const override { return RendererKind::Mesh; }
    /// The mesh's bounds through the object's transform; a point at the object without one.
    Bounds bounds() const override;
};

class SkinnedMeshRenderer : public Renderer {
  public:
    /// The undeformed mesh, shared with other renderers and never changed by this one.
    MeshPtr sharedMesh;

    RendererKind kind() const override { return RendererKind::SkinnedMesh; }

    /// Sets blend shape `index`'s weight, clamped to 0..100. Ignored for an index the mesh
    /// does not have.
    void SetShapeWeight(int index, float weight);
    /// The weight of blend shape `index`; 0 for an index the mesh does not have.
    float ShapeWeight(int index) const;

    /// Vertex positions of the deformed mesh (the mesh's own units).
    const std::vector<Vec3>& DeformedPositions() const;
    /// Normals of the deformed mesh; empty when the mesh has none.
    const std::vector<Vec3>& DeformedNormals() const;
    /// Copies the deformed mesh into `out` (no blend shapes; bounds set); reuses its storage.
    void BakeMesh(Mesh& out) const;
    /// Box around the deformed mesh in the mesh's own units.
    Bounds localBounds() const;
    /// Box around the deformed mesh in world space.
    Bounds bounds() const override;
    /// Bumps whenever the deformed mesh may have changed (for caches in a renderer).
    unsigned DeformVersion() const;

  private:
    void Refresh() const;

    std::vector<float> weights_;
    mutable const Mesh* cachedFor_ = nullptr;
    mutable std::size_t cachedVertices_ = 0;
    mutable bool dirty_ = true;
    mutable unsigned version_ = 0;
    mutable std::vector<Vec3> positions_;
    mutable std::vector<Vec3> normals_;
    mutable Bounds localBounds_;
};

}  // namespace engine::graphics
