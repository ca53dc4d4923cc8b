// CustomRenderQueue: on its first frame the renderer gets its own copy of its material with
// the depth test "always", so it shows over nearer geometry; the shared material stays.
#include "app/fx/CustomRenderQueue.h"

#include "tests/rendersys/SceneFixture.h"

namespace {

using namespace rendersys_test;

const Color kSprite = render::Hex(0xF2C230);
const Color kWall = render::Hex(0x3A4A6B);

/// A sprite material in the transparent queue (where sprites draw, after opaque geometry).
gfx::MaterialPtr SpriteMaterial() {
    auto m = gfx::MakeMaterial(kSprite, "Sprite");
    m->renderQueue = gfx::kQueueTransparent;
    return m;
}

gfx::ShapeRenderer* Sprite(Engine& engine, Vec3 position, gfx::MaterialPtr material) {
    GameObject* o = engine.CreateGameObject("Sprite");
    o->transform().SetPosition(position);
    auto* s = o->AddComponent<gfx::ShapeRenderer>();
    s->size = {2, 2};
    s->material = std::move(material);
    return s;
}

class CustomRenderQueueTest : public ::testing::Test {
  protected:
    Engine engine{Engine::Config{1.0 / 60.0, false}};
};

TEST_F(CustomRenderQueueTest, EachRendererGetsItsOwnAlwaysCopyAndTheSharedMaterialStays) {
    gfx::MaterialPtr shared = SpriteMaterial();
    gfx::RegisterMaterial("Sprite", shared);
    const gfx::Material before = *shared;
    gfx::ShapeRenderer* a = Sprite(engine, {-2, 0, 0}, shared);
    gfx::ShapeRenderer* b = Sprite(engine, {2, 0, 0}, shared);
    gfx::ShapeRenderer* plain = Sprite(engine, {0, 4, 0}, shared);
    a->gameObject().AddComponent<CustomRenderQueue>();
    b->gameObject().AddComponent<CustomRenderQueue>();
    EXPECT_EQ(a->material, shared) << "acts on its first frame, not when added";

    engine.Tick();

    gfx::Material expected = before;
    expected.depthTest = gfx::CompareFunction::Always;
    for (gfx::ShapeRenderer* r : {a, b}) {
        ASSERT_NE(r->material, nullptr);
        EXPECT_NE(r->material, shared);
        EXPECT_EQ(static_cast<int>(r->DepthTest()), 8);
        EXPECT_EQ(*r->material, expected) << "everything else is copied as it was";
    }
    EXPECT_NE(a->material, b->material) << "two sprites sharing a material get one copy each";
    EXPECT_EQ(*shared, before);
    EXPECT_EQ(gfx::FindMaterial("Sprite"), shared);
    EXPECT_EQ(plain->material, shared);
    EXPECT_EQ(plain->DepthTest(), gfx::CompareFunction::LessEqual);
}

TEST_F(CustomRenderQueueTest, ARendererWithoutMaterialGetsADefaultOneThatAlwaysPasses) {
    gfx::ShapeRenderer* s = Sprite(engine, {0, 0, 0}, nullptr);
    s->gameObject().AddComponent<CustomRenderQueue>();
    engine.Tick();
    ASSERT_NE(s->material, nullptr);
    gfx::Material expected;
    expected.depthTest = gfx::CompareFunction::Always;
    EXPECT_EQ(*s->material, expected);
}

class CustomRenderQueueDrawTest : public SceneTest {};

TEST_F(CustomRenderQueueDrawTest, ASpriteBehindAnOpaqueMeshIsDrawnOverIt) {
    // An opaque wall nearer the camera than two sprites; only the tweaked one shows.
    auto* wall = Object("Wall", {0, 0, -2})->AddComponent<gfx::MeshRenderer>();
    wall->mesh = Square(8);
    wall->color = kWall;
    gfx::MaterialPtr shared = SpriteMaterial();
    Sprite(engine, {-2, 0, 2}, shared)->gameObject().AddComponent<CustomRenderQueue>();
    Sprite(engine, {2, 0, 2}, shared);

    Frame();
    // The sprites are flat colour, the wall is lit: compare against the sprite colour.
    EXPECT_TRUE(Near(AtWorld({-2, 0, 2}), Bytes(kSprite), 3)) << Str(AtWorld({-2, 0, 2}));
    EXPECT_FALSE(Near(AtWorld({2, 0, 2}), Bytes(kSprite), 40)) << Str(AtWorld({2, 0, 2}));
    EXPECT_FALSE(Near(AtWorld({0, 3, -2}), Bytes(kBackground), 10)) << "the wall is drawn";
}

}  // namespace
