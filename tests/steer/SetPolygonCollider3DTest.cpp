/*
 * Checks that one engine tick turns a skinned mesh's stored vertices into a PolygonCollider2D and
 * removes the component that did it. Each OutlineCase supplies the vertices and the path they must
 * become; the parameterised test builds a plank from them, ticks, and compares the collider's
 * points and one overlap probe. A second tick then shows that no further collider is added.
 */
#include "app/play/SetPolygonCollider3D.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics2d/Bodies2D.h"

namespace {

using engine::Vec2;
using engine::Vec3;

struct OutlineCase {
    const char* name;
    std::vector<Vec3> vertices;  // in stored order
    std::vector<Vec2> path;      // expected collider path
    bool insideAtCentre;         // (0.5, 0.5) lies in the made shape
};

// Found by GoogleTest through the argument's namespace, so a failing case is printed by its name
// and not as raw bytes.
void PrintTo(const OutlineCase& c, std::ostream* os) {
    *os << c.name;
}

struct SetPolygonCollider3DTest : ::testing::TestWithParam<OutlineCase> {
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
    // Physics is installed before any test body creates objects or ticks the engine.
    SetPolygonCollider3DTest() { engine::physics2d::Install(engine); }
};

TEST_P(SetPolygonCollider3DTest, FlattensTheStoredVerticesIntoAPolygonColliderAndLeaves) {
    const OutlineCase& c = GetParam();
    engine::GameObject* plank = engine.CreateGameObject("Plank");
    auto* skinned = plank->AddComponent<engine::graphics::SkinnedMeshRenderer>();
    auto mesh = std::make_shared<engine::graphics::Mesh>();
    mesh->positions = c.vertices;
    // A blend shape that pushes every vertex far away: the stored mesh counts, not the pose.
    mesh->blendShapes.push_back({"Bend", std::vector<Vec3>(c.vertices.size(), Vec3(0, -5, 0)), {}});
    skinned->sharedMesh = mesh;
    skinned->SetShapeWeight(0, 100);
    plank->AddComponent<SetPolygonCollider3D>();

    engine.Tick();

    EXPECT_EQ(plank->GetComponent<SetPolygonCollider3D>(), nullptr);
    std::vector<engine::physics2d::PolygonCollider2D*> colliders;
    plank->GetComponents(colliders);
    // Asserted fatally, since the lines below index colliders[0].
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_EQ(colliders[0]->points, c.path);
    EXPECT_EQ(colliders[0]->OverlapPoint(Vec2(0.5f, 0.5f)), c.insideAtCentre);

    engine.Tick();  // gone for good: it never runs twice
    colliders.clear();
    plank->GetComponents(colliders);
    EXPECT_EQ(colliders.size(), 1u);
}

const std::vector<Vec2> kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// In StoredOrderIsKept the edges (0,0)-(1,1) and (1,0)-(0,1) cross at exactly (0.5, 0.5), so the
// probed point is the crossing itself and is still expected to count as inside.
INSTANTIATE_TEST_SUITE_P(
    Meshes, SetPolygonCollider3DTest,
    ::testing::Values(
        OutlineCase{"UnitSquare", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, kUnitSquare, true},
        OutlineCase{"DepthIsDropped",
                    {{0, 0, 0.3f}, {1, 0, -2}, {1, 1, 0.3f}, {0, 1, 7}},
                    kUnitSquare,
                    true},
        // Stored out of outline order: the path keeps that order and crosses itself.
        OutlineCase{"StoredOrderIsKept",
                    {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}},
                    {{0, 0}, {1, 1}, {1, 0}, {0, 1}},
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
