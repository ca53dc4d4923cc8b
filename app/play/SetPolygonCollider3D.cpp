#include "app/play/SetPolygonCollider3D.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Shorthands.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics2d/Bodies2D.h"

void SetPolygonCollider3D::Start() {
    polymesh = gameObject().GetComponent<engine::graphics::SkinnedMeshRenderer>()->sharedMesh;
    vertices = polymesh->positions;
    vertices2d.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices2d[i] = engine::Vec2(vertices[i].x, vertices[i].y);

    // The path goes in before the collider is switched on: a collider that starts without
    // an outline gets no shape, and a later path change only rebuilds an existing shape.
    auto collider = std::make_shared<engine::physics2d::PolygonCollider2D>();
    collider->points = vertices2d;
    poly2d = collider.get();
    gameObject().AddComponentShared(std::move(collider));

    engine::DestroyImmediate(this);
}
