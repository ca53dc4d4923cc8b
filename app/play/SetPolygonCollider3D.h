#pragma once
// One-shot builder for an object drawn with a skinned mesh that has to collide in the 2D
// world: on its first frame it flattens the stored mesh's vertices to (x, y), in stored
// order, into a new PolygonCollider2D on the same object, and removes itself. Nothing is
// sorted or traced: the outline matches the picture only for meshes whose vertices are
// stored in outline order. The object must carry a SkinnedMeshRenderer with a mesh.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/graphics/Mesh.h"
#include "platform/physics2d/Fwd.h"

class SetPolygonCollider3D : public engine::Component {
  public:
    void Start() override;

  private:
    /// The skinned mesh's stored (undeformed) mesh.
    engine::graphics::MeshPtr polymesh;
    /// The collider this component adds.
    engine::physics2d::PolygonCollider2D* poly2d = nullptr;
    /// The mesh's vertex positions in its own units, in stored order.
    std::vector<engine::Vec3> vertices;
    /// One (x, y) point per vertex, same order.
    std::vector<engine::Vec2> vertices2d;
};
