/*
 * Checks what renderers report for drawing: colour and material state, world-space size and
 * bounds, and the order in which a camera gets them. Each test places objects through the
 * fixture's Make helper, sets local values or transforms and reads the derived world values back.
 * The last test combines several renderers and expects the render queue to decide first, then the
 * sorting order, then the distance from the camera with the farthest first.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshBuilders.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ShapeRenderer.h"
#include "platform/graphics/TextLabel.h"

using namespace engine;
using namespace engine::graphics;

namespace {
struct RendererTest : ::testing::Test {
    Engine engine{Engine::Config{1.0 / 60, false}};
    // Places a new object and returns the component added to it. The pointer is not owned by the
    // caller and is valid only while the engine keeps the object.
    template <class T>
    T* Make(const char* name, Vec3 pos = {0, 0, 0}) {
        GameObject* o = engine.CreateGameObject(name);
        o->transform().SetPosition(pos);
        return o->AddComponent<T>();
    }
};
}  // namespace

TEST_F(RendererTest, ACopiedMaterialChangesOnlyItsRenderer) {
    MaterialPtr shared = MakeMaterial({0.2f, 0.4f, 0.6f, 1}, "Gate");
    auto* a = Make<ShapeRenderer>("A");
    auto* b = Make<ShapeRenderer>("B");
    a->material = b->material = shared;
    shared->color.w = 0.5f;  // a change to the shared material shows on both
    EXPECT_FLOAT_EQ(a->DrawColor().w, 0.5f);
    EXPECT_FLOAT_EQ(b->DrawColor().w, 0.5f);

    // From here on a has a material of its own, so the edits below must not reach b. The copy
    // starts with the shared values, including the name.
    a->material = a->material->Copy();
    a->material->depthTest = CompareFunction::Always;
    a->material->color = {1, 0, 0, 1};
    EXPECT_EQ(a->DepthTest(), CompareFunction::Always);
    EXPECT_EQ(b->DepthTest(), CompareFunction::LessEqual);
    EXPECT_EQ(b->material, shared);
    EXPECT_EQ(shared->color, Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(a->material->name, "Gate");
    EXPECT_NE(a->material, shared);
}

TEST_F(RendererTest, DrawColourIsMaterialTimesTint) {
    auto* r = Make<ShapeRenderer>("R");
    r->color = {0.5f, 1, 1, 0.5f};
    EXPECT_EQ(r->DrawColor(), r->color);  // no material: the tint alone
    EXPECT_EQ(r->RenderQueue(), kQueueGeometry);
    EXPECT_EQ(r->Blend(), BlendMode::Opaque);
    r->material = MakeMaterial({0.5f, 0.5f, 1, 1});
    // Channels multiply one by one, for instance 0.5 * 0.5 = 0.25 for red. These products are
    // exact in binary, which allows a plain equality check.
    EXPECT_EQ(r->DrawColor(), Color(0.25f, 0.5f, 1, 0.5f));
}

TEST_F(RendererTest, ShapesReportWorldPlacement) {
    GameObject* parent = engine.CreateGameObject("Parent");
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetLocalScale({2, 2, 1});
    auto* s = Make<ShapeRenderer>("Gate");
    s->transform().SetParent(&parent->transform(), false);
    s->transform().SetLocalPosition({1, 0, 0});
    s->transform().SetLocalEulerAngles({0, 0, 90});
    s->size = {3, 1};
    s->cornerRadius = 0.25f;
    s->outlineWidth = 0.1f;
    // The parent's x of 1 plus the local offset of 1 scaled by 2.
    EXPECT_NEAR(s->WorldCenter().x, 3, 1e-5f);
    EXPECT_EQ(s->WorldSize(), Vec2(6, 2));
    EXPECT_FLOAT_EQ(s->WorldCornerRadius(), 0.5f);
    EXPECT_FLOAT_EQ(s->WorldOutlineWidth(), 0.2f);
    EXPECT_NEAR(s->WorldRotationZ(), glm::half_pi<float>(), 1e-5f);
    // Turned a quarter: the 6 x 2 rectangle stands 2 wide and 6 tall.
    const Bounds b = s->bounds();
    EXPECT_NEAR(b.size().x, 2, 1e-4f);
    EXPECT_NEAR(b.size().y, 6, 1e-4f);

    s->shape = ShapeKind::Capsule;
    // A capsule ignores the cornerRadius of 0.25 set above; its world size is 6 x 2, so the radius
    // is 1.
    EXPECT_FLOAT_EQ(s->WorldCornerRadius(), 1);  // half the short side
    s->shape = ShapeKind::Circle;
    // Half the world width of 6.
    EXPECT_FLOAT_EQ(s->WorldRadius(), 3);
    s->shape = ShapeKind::Polygon;
    s->points = {{0, 0}, {1, 0}, {0, 1}};
    std::vector<Vec2> world;
    s->WorldPoints(world);
    ASSERT_EQ(world.size(), 3u);
    EXPECT_NEAR(world[1].x, 3, 1e-5f);  // local +x turned to world +y, scaled by 2
    EXPECT_NEAR(world[1].y, 4, 1e-5f);
    // A polygon's bounds come from its points, not from size: the turned and scaled points have y
    // values 2, 4 and 2.
    EXPECT_NEAR(s->bounds().size().y, 2, 1e-4f);
}

TEST_F(RendererTest, LabelsScaleWithTheirObject) {
    auto* label = Make<TextLabel>("Label", {0, 5, 0});
    label->SetText("12/50");
    label->fontSize = 0.8f;
    EXPECT_EQ(label->text, "12/50");
    label->transform().SetLocalScale({1.4f, 1.2f, 1});  // a pulse tween
    // Only the vertical scale counts: 0.8 * 1.2 = 0.96, and the 1.4 in x has no effect.
    EXPECT_FLOAT_EQ(label->WorldFontSize(), 0.96f);
    const Bounds b = label->bounds();
    EXPECT_NEAR(b.center.y, 5, 1e-5f);
    EXPECT_NEAR(b.size().y, 0.96f, 1e-5f);
    // The width is estimated as 0.6 of the font size for each of the five characters, 2.88 in
    // total.
    EXPECT_NEAR(b.size().x, 5 * 0.6f * 0.96f, 1e-4f);
    label->alignment = TextAlign::Left;
    EXPECT_NEAR(label->bounds().min().x, 0, 1e-5f);
}

TEST_F(RendererTest, MeshRendererBoundsFollowTheTransform) {
    auto* r = Make<MeshRenderer>("Slab", {0, -4, 0});
    // Without a mesh the bounds have no extent.
    EXPECT_EQ(r->bounds().size(), Vec3(0, 0, 0));
    r->mesh = std::make_shared<Mesh>(MakeRoundedRectSlab({4, 1}, 0.2f, 0.5f));
    r->transform().SetLocalScale({0.5f, 1, 1});
    const Bounds b = r->bounds();
    EXPECT_NEAR(b.size().x, 2, 1e-5f);
    EXPECT_NEAR(b.center.y, -4, 1e-5f);
}

TEST_F(RendererTest, ActiveRenderersAreThoseSwitchedOnInDrawOrder) {
    Camera* cam = Make<Camera>("Camera", {0, 0, -10});
    auto* farShape = Make<ShapeRenderer>("Far", {0, 0, 5});
    auto* nearShape = Make<ShapeRenderer>("Near", {0, 0, 1});
    auto* onTop = Make<ShapeRenderer>("OnTop", {0, 0, 9});
    // This shape is farther away than Far, so only its sorting order can move it behind Near in
    // the list.
    onTop->sortingOrder = 1;
    auto* overlay = Make<TextLabel>("Overlay", {0, 0, 20});
    overlay->material = MakeMaterial({1, 1, 1, 1});
    // The overlay keeps the default sorting order and still comes after OnTop, so the queue
    // outranks the sorting order.
    overlay->material->renderQueue = kQueueOverlay;
    auto* off = Make<ShapeRenderer>("Off");
    off->SetEnabled(false);
    auto* hidden = Make<ShapeRenderer>("Hidden");
    hidden->gameObject().SetActive(false);

    // The disabled component and the one on the inactive object drop out, which leaves four.
    EXPECT_EQ(ActiveRenderers(engine).size(), 4u);
    std::vector<Renderer*> order;
    CollectDrawOrder(*cam, order);
    const std::vector<Renderer*> expected = {farShape, nearShape, onTop, overlay};
    EXPECT_EQ(order, expected);
    engine.DestroyImmediate(&farShape->gameObject());
    // The list is refilled rather than appended to, so the old pointer to the destroyed renderer
    // is gone from it.
    CollectDrawOrder(*cam, order);
    EXPECT_EQ(order.size(), 3u);
}
