/*
 * Checks how blend shapes deform a skinned mesh and what geometry the mesh builders and the mesh
 * validator deliver. The skinned tests share a fixture holding one renderer on a four-vertex quad:
 * weights are set on the renderer, and the deformed positions, normals, version and bounds are
 * read back from it. The plank test joins both halves, since it builds a mesh, compares its blend
 * shape with the bend formula and then deforms it through a renderer. The builder tests run over
 * outlines of known area and check winding, normals and vertex order, then rebuild one mesh in
 * place under an allocation counter.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/geometry/Polygon.h"
#include "platform/graphics/MeshBuilders.h"
#include "platform/graphics/MeshRenderer.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;
using namespace engine::graphics;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

/// A unit quad whose blend shape 0 lifts its right edge by 2 and its blend shape 1 pushes
/// everything back by 1.
MeshPtr Quad() {
    auto m = std::make_shared<Mesh>();
    m->positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m->indices = {0, 2, 1, 0, 3, 2};
    // One offset per vertex, in the order of the positions; entries 1 and 2 are the right edge.
    m->blendShapes.push_back({"Lift", {{0, 0, 0}, {0, 2, 0}, {0, 2, 0}, {0, 0, 0}}, {}});
    m->blendShapes.push_back({"Back", std::vector<Vec3>(4, Vec3(0, 0, 1)), {}});
    m->RecalculateBounds();
    return m;
}

// Members initialise in declaration order, so the engine must stay first: the object is created
// from it and the renderer from the object. Each test gets a fresh engine and its own quad, so
// weights and mesh edits cannot leak between tests.
struct SkinnedTest : ::testing::Test {
    Engine engine{Engine::Config{1.0 / 60, false}};
    GameObject* obj = engine.CreateGameObject("Bar");
    SkinnedMeshRenderer* skin = obj->AddComponent<SkinnedMeshRenderer>();
    SkinnedTest() { skin->sharedMesh = Quad(); }
};

}  // namespace

TEST_F(SkinnedTest, WeightsBlendTheDeltasInProportion) {
    struct Case {
        float weight;
        float rightY;  // y of vertex 1 (right bottom) after deformation
    } cases[] = {{0, 0}, {50, 1}, {100, 2}, {150, 2}, {-20, 0}};  // clamped to 0..100
    for (const Case& c : cases) {
        // The same renderer runs through all cases, so a deformation that built on the previous
        // result instead of the shared mesh would show up here. For weight 50 the lift is 2 * 50 /
        // 100 = 1.
        skin->SetShapeWeight(0, c.weight);
        EXPECT_FLOAT_EQ(skin->ShapeWeight(0), std::clamp(c.weight, 0.0f, 100.0f));
        const auto& p = skin->DeformedPositions();
        ExpectNear(p[1], {1, c.rightY, 0});
        ExpectNear(p[0], {0, 0, 0});  // a vertex without offset stays put
        // The bounds follow the deformed mesh.
        EXPECT_NEAR(skin->localBounds().max().y, std::max(1.0f, 1 + c.rightY), 1e-5f);
    }
    // The shared mesh itself never changes.
    ExpectNear(skin->sharedMesh->positions[1], {1, 0, 0});
}

TEST_F(SkinnedTest, ShapesAddUpAndWorldBoundsUseTheTransform) {
    skin->SetShapeWeight(0, 100);
    skin->SetShapeWeight(1, 50);
    // Vertex 2 rests at (1, 1, 0); the full lift adds 2 to y and half of the push adds 0.5 to z.
    ExpectNear(skin->DeformedPositions()[2], {1, 3, 0.5f});
    obj->transform().SetPosition({10, 0, 0});
    obj->transform().SetLocalScale({2, 1, 1});
    const Bounds b = skin->bounds();
    // The deformed x range 0..1 is doubled and then moved by 10, giving 10..12. All z values are
    // 0.5, so the box is flat.
    ExpectNear(b.min(), {10, 0, 0.5f});
    ExpectNear(b.max(), {12, 3, 0.5f});
    EXPECT_FLOAT_EQ(b.size().x, 2);  // what steering reads as the band width
}

TEST_F(SkinnedTest, DeformsLazilyAndOnlyWhenSomethingChanged) {
    const unsigned v0 = skin->DeformVersion();
    skin->SetShapeWeight(0, 30);
    skin->SetShapeWeight(0, 40);
    // No positions are read in between, so asking for the version must by itself account for the
    // pending weight changes.
    const unsigned v1 = skin->DeformVersion();
    EXPECT_EQ(v1, v0 + 1);  // two changes, one rebuild when read
    skin->SetShapeWeight(0, 40);
    EXPECT_EQ(skin->DeformVersion(), v1);  // the same weight again costs nothing
    auto other = Quad();
    other->positions[1].x = 5;
    skin->sharedMesh = other;
    EXPECT_FLOAT_EQ(skin->DeformedPositions()[1].x, 5);  // a new mesh is picked up
    // Weights belong to the renderer and survive the mesh swap: 40 percent of the lift of 2 is
    // 0.8.
    EXPECT_NEAR(skin->DeformedPositions()[1].y, 0.8f, 1e-5f);
}

TEST_F(SkinnedTest, UnknownShapeIndicesAreIgnored) {
    // The quad has shapes 0 and 1, so 2 is the first index past the end.
    skin->SetShapeWeight(2, 50);
    skin->SetShapeWeight(-1, 50);
    EXPECT_EQ(skin->ShapeWeight(2), 0);
    EXPECT_EQ(skin->ShapeWeight(-1), 0);
    // Without a mesh even index 0 is unknown. Positions come back empty and the bounds fall back
    // to the object's position.
    skin->sharedMesh = nullptr;
    skin->SetShapeWeight(0, 50);
    EXPECT_TRUE(skin->DeformedPositions().empty());
    ExpectNear(skin->bounds().center, obj->transform().Position());
}

TEST_F(SkinnedTest, RenderersSharingAMeshDeformIndependently) {
    SkinnedMeshRenderer* second =
        engine.CreateGameObject("Other")->AddComponent<SkinnedMeshRenderer>();
    second->sharedMesh = skin->sharedMesh;
    skin->SetShapeWeight(0, 100);
    EXPECT_FLOAT_EQ(skin->DeformedPositions()[1].y, 2);
    EXPECT_FLOAT_EQ(second->DeformedPositions()[1].y, 0);
    Mesh baked;
    // Baking writes the deformed state into a plain mesh. The shapes are left out because their
    // offsets are already in the positions.
    skin->BakeMesh(baked);
    EXPECT_EQ(baked.positions, skin->DeformedPositions());
    EXPECT_EQ(baked.indices, skin->sharedMesh->indices);
    EXPECT_TRUE(baked.blendShapes.empty());
    EXPECT_FLOAT_EQ(baked.bounds.max().y, 3);  // the lifted top-right corner
}

TEST(Plank, BlendShapeZeroBendsItDownInTheMiddleAndKeepsTheEnds) {
    PlankDesc d;
    d.length = 6;
    d.thickness = 0.5f;
    d.depth = 0.8f;
    d.bendDepth = 1.5f;
    const Mesh m = MakePlank(d);
    ASSERT_EQ(m.blendShapeCount(), 1);
    EXPECT_EQ(m.Validate(), "");
    ExpectNear(m.bounds.size(), {6, 0.5f, 0.8f});
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3 delta = m.blendShapes[0].deltaPositions[i];
        EXPECT_EQ(delta.x, 0);
        EXPECT_EQ(delta.z, 0);
        EXPECT_LE(delta.y, 0);  // never up
        // The offset is a depth, counted positive downward, hence the minus sign.
        EXPECT_NEAR(delta.y, -PlankBendOffset(m.positions[i].x, 6, 1.5f), 1e-5f);
        if (std::abs(m.positions[i].x) == 3) {
            EXPECT_EQ(delta.y, 0);  // the ends stay
        }
    }
    // Slices along x let the bend move the middle: segments + 1 rings at distinct x.
    std::vector<float> xs;
    // Exact comparison is enough to group a ring, provided its vertices carry the identical x
    // value. A builder that computed x separately per vertex could yield extra entries here.
    for (const Vec3& p : m.positions)
        if (std::find(xs.begin(), xs.end(), p.x) == xs.end()) xs.push_back(p.x);
    EXPECT_EQ(xs.size(), static_cast<std::size_t>(d.segments + 1));
    EXPECT_FLOAT_EQ(PlankBendOffset(0, 6, 1.5f), 1.5f);
    // The samples fit 1.5 * (1 - (x / 3)^2): at x = 1.5 that is 1.5 * 0.75 = 1.125. Beyond the end
    // at x = 3 the offset stays 0 instead of turning negative.
    EXPECT_FLOAT_EQ(PlankBendOffset(1.5f, 6, 1.5f), 1.125f);
    EXPECT_FLOAT_EQ(PlankBendOffset(4, 6, 1.5f), 0);

    // Fully bent, the middle of the top face has sunk by bendDepth, and the top face's
    // normals tilt toward the middle.
    Engine engine{Engine::Config{1.0 / 60, false}};
    auto* skin = engine.CreateGameObject("Plank")->AddComponent<SkinnedMeshRenderer>();
    // The renderer gets a copy, and m stays at hand as the rest pose to compare with.
    skin->sharedMesh = std::make_shared<Mesh>(m);
    skin->SetShapeWeight(0, 100);
    const auto& p = skin->DeformedPositions();
    const auto& n = skin->DeformedNormals();
    ASSERT_EQ(n.size(), p.size());
    // An impossible height, so the check after the loop fails if no top vertex lies at x = 0.
    float topMiddle = 1e9f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec3 base = m.positions[i];
        // The top face rests at half the thickness, 0.25. Vertices close to the ends are left out
        // of the normal checks.
        if (std::abs(base.y - 0.25f) > 1e-5f || std::abs(base.x) > 2.5f) continue;  // top face
        if (base.x == 0) topMiddle = p[i].y;
        // Left of the middle the surface falls toward +x, so its normal leans to +x; on the right
        // it is mirrored. The stretch around x = 0 is nearly level and gets no sign check.
        if (base.x < -0.5f) {
            EXPECT_GT(n[i].x, 0.05f) << base.x;
        }
        if (base.x > 0.5f) {
            EXPECT_LT(n[i].x, -0.05f) << base.x;
        }
        EXPECT_NEAR(glm::length(n[i]), 1, 1e-4f);
    }
    EXPECT_NEAR(topMiddle, 0.25f - 1.5f, 1e-5f);
    EXPECT_NEAR(skin->localBounds().min().y, -0.25f - 1.5f, 1e-5f);
    // The offsets are purely vertical, so the bent plank still spans its full length in x.
    EXPECT_NEAR(skin->bounds().size().x, 6, 1e-5f);
}

namespace {
struct Built {
    const char* name;
    std::function<Mesh()> make;
    float frontArea;  // area of the faces looking at the viewer (-z normal), 0: skip
};
// A 3 x 1 foot plus a 1 x 2 upright give the area of 5.
const std::vector<Vec2> kL = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};  // concave, 5
const std::vector<Vec2> kLClockwise(kL.rbegin(), kL.rend());
}  // namespace

TEST(MeshBuilders, WindAndFaceOutwardAndCoverTheOutline) {
    const float pi = glm::pi<float>();
    const Built cases[] = {
        {"plank", [] { return MakePlank({}); }, 0},
        {"flat rounded rect",
         [] {
             // Rounding removes the part of four 0.25 x 0.25 corner squares outside the arcs, (4 -
             // pi) * 0.0625 in total, from the 2 x 1 rectangle.
             return MakeRoundedRectSlab({2, 1}, 0.25f, 0, 8);
         },
         2 - (4 - pi) * 0.0625f},
        {"rounded slab",
         [] {
             return MakeRoundedRectSlab({2, 1}, 0.25f, 0.4f, 8);
         },
         2 - (4 - pi) * 0.0625f},
        {"capsule slab",
         [] {
             // A radius of half the height leaves a 1 x 1 middle and two half discs of radius 0.5.
             return MakeRoundedRectSlab({2, 1}, 0.5f, 0.4f, 8);
         },
         1 + pi * 0.25f},
        {"square slab",
         [] {
             return MakeRoundedRectSlab({2, 1}, 0, 0.4f);
         },
         2},
        {"flat disc", [] { return MakeDisc(1, 0, 64); }, 0},
        {"disc prism", [] { return MakeDisc(1, 0.3f, 64); }, 0},
        {"concave prism", [] { return MakePolygonPrism(kL, 0.5f); }, 5},
        {"clockwise flat polygon", [] { return MakePolygonPrism(kLClockwise, 0); }, 5},
    };
    for (const Built& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh m = c.make();
        EXPECT_EQ(m.Validate(), "");
        ASSERT_EQ(m.normals.size(), m.positions.size());
        float front = 0;
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                       c3 = m.positions[m.indices[t + 2]];
            // The summed corner normals give the side the triangle faces; their length does not
            // matter for the sign test.
            const Vec3 n =
                m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
            // The length of this cross product is twice the triangle's area, which is why the
            // front sum below halves it.
            const Vec3 w = glm::cross(b - a, c3 - a);
            // Counter-clockwise on screen seen from outside: the cross product points in.
            EXPECT_LE(glm::dot(w, n), 1e-6f) << "triangle " << t / 3;
            if (n.z < 0 && n.x == 0 && n.y == 0) front += 0.5f * glm::length(w);
        }
        for (const Vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1, 1e-4f);
        if (c.frontArea > 0) {
            // Rounded corners are made of straight pieces, so their area falls slightly short of
            // the exact arc formula.
            EXPECT_NEAR(front, c.frontArea, 1e-2f);
        }
    }
    // A 64-gon with its corners on the unit circle has area 32 * sin(2 * pi / 64), about 3.137.
    // The opposite winding would give a negative value.
    EXPECT_NEAR(geometry::SignedArea(CircleOutline(1, 64)), pi, 0.01f);
}

TEST(MeshBuilders, AFlatPolygonListsItsOutlineAsItsVertices) {
    // The caller's order is kept even for a clockwise outline, so index i of the outline is also
    // vertex i of the mesh.
    const Mesh m = MakePolygonPrism(kLClockwise, 0);
    ASSERT_EQ(m.positions.size(), kLClockwise.size());
    for (std::size_t i = 0; i < kLClockwise.size(); ++i)
        ExpectNear(m.positions[i], Vec3(kLClockwise[i], 0));
    const Mesh slab = MakePolygonPrism(kL, 1);
    // A prism lists its front outline first, at minus half the thickness, because it is centred on
    // z = 0.
    for (std::size_t i = 0; i < kL.size(); ++i) ExpectNear(slab.positions[i], Vec3(kL[i], -0.5f));
    ExpectNear(slab.bounds.min(), {0, 0, -0.5f});
    ExpectNear(slab.bounds.max(), {3, 3, 0.5f});
}

TEST(MeshBuilders, APrismRebuiltIntoOneMeshMatchesAFreshOneWithoutAllocating) {
    Mesh into;
    into.name = "Kept";
    PrismScratch scratch;
    BuildPolygonPrism(kL, 0.5f, into, scratch);  // warms the buffers up
    {
        alloccount::Scope counting;
        // Going to the smaller flat shape and back must reuse the capacity gained by the first
        // build.
        BuildPolygonPrism(kLClockwise, 0, into, scratch);
        BuildPolygonPrism(kL, 0.5f, into, scratch);
        EXPECT_EQ(alloccount::Count(), 0u);
    }
    const Mesh fresh = MakePolygonPrism(kL, 0.5f);
    // A rebuild replaces the geometry but leaves the mesh's name alone.
    EXPECT_EQ(into.name, "Kept");
    EXPECT_EQ(into.positions, fresh.positions);
    EXPECT_EQ(into.normals, fresh.normals);
    EXPECT_EQ(into.indices, fresh.indices);
    ExpectNear(into.bounds.min(), fresh.bounds.min());

    const Vec2 crossed[] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};  // no simple polygon
    // The edges (0, 0)-(1, 1) and (1, 0)-(0, 1) cross. Such an outline leaves the mesh empty
    // instead of keeping the previous geometry.
    BuildPolygonPrism(crossed, 0.5f, into, scratch);
    EXPECT_TRUE(into.positions.empty());
    EXPECT_TRUE(into.indices.empty());
}

TEST(MeshData, ValidateNamesTheFirstFault) {
    Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.indices = {0, 1, 2};
    EXPECT_EQ(m.Validate(), "");
    m.indices = {0, 1, 3};
    EXPECT_EQ(m.Validate(), "index 3 is past the 3 vertices");
    m.indices = {0, 1};
    EXPECT_EQ(m.Validate(), "2 indices are not a whole number of triangles");
    // The indices are made valid again so that the blend shape is the only fault left to report.
    m.indices = {0, 1, 2};
    m.blendShapes.push_back({"Bend", {{0, 1, 0}}, {}});
    EXPECT_EQ(m.Validate(), "blend shape 'Bend' has 1 offsets for 3 vertices");
}
