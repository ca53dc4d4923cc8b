// Two engines side by side in one process: each keeps its own materials, renderers and
// cameras, so neither sees what the other made.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/graphics/Graphics.h"
#include "platform/input/Input.h"

using namespace engine;
using namespace engine::graphics;

namespace {

// Installs graphics in two engines and checks that what is registered or created through one is
// not found through the other. The tests use the same names on both sides and put the same
// questions to both engines, so any state kept per process instead of per engine would show up as
// a wrong answer.
struct TwoEngines : ::testing::Test {
    Engine a{Engine::Config{1.0 / 60, false}};
    Engine b{Engine::Config{1.0 / 60, false}};
    TwoEngines() {
        graphics::Install(a);
        graphics::Install(b);
    }
};

TEST_F(TwoEngines, EachHasItsOwnMaterialsByName) {
    MaterialPtr blue = MakeMaterial({0, 0, 1, 1}, "Liquid", MaterialRole::Liquid);
    MaterialPtr red = MakeMaterial({1, 0, 0, 1}, "Liquid", MaterialRole::Liquid);
    RegisterMaterial(a, "Liquid", blue);
    EXPECT_EQ(FindMaterial(a, "Liquid"), blue);
    EXPECT_EQ(FindMaterial(b, "Liquid"), nullptr);
    EXPECT_EQ(RegisteredNameOf(b, blue.get()), "");

    RegisterMaterial(b, "Liquid", red);
    EXPECT_EQ(FindMaterial(a, "Liquid"), blue);
    EXPECT_EQ(FindMaterial(b, "Liquid"), red);
    EXPECT_EQ(RegisteredNameOf(a, blue.get()), "Liquid");
    // The reverse lookup goes by the material itself: a has a "Liquid", but red is not the one it
    // registered.
    EXPECT_EQ(RegisteredNameOf(a, red.get()), "");
}

TEST_F(TwoEngines, RenderersAndCamerasStayWithTheirEngine) {
    auto* shape = a.CreateGameObject("Glass")->AddComponent<ShapeRenderer>();
    auto* camera = a.CreateGameObject("Camera")->AddComponent<Camera>();
    auto* other = b.CreateGameObject("Camera")->AddComponent<Camera>();
    ASSERT_EQ(ActiveRenderers(a).size(), 1u);
    EXPECT_EQ(ActiveRenderers(a)[0], shape);
    EXPECT_TRUE(ActiveRenderers(b).empty());
    EXPECT_EQ(Camera::main(a), camera);
    EXPECT_EQ(Camera::main(b), other);

    std::vector<Renderer*> order;
    CollectDrawOrder(*other, order);
    EXPECT_TRUE(order.empty());
    // The same vector is passed again; it is still empty here, so the result holds only what this
    // camera collects.
    CollectDrawOrder(*camera, order);
    EXPECT_EQ(order, std::vector<Renderer*>{shape});

    input::Install(a).SetScreenSize(1080, 2340);
    EXPECT_EQ(ScreenSize(a), Vec2(1080, 2340));
    // Input is installed in a alone, so b has no screen size of its own to report.
    EXPECT_EQ(ScreenSize(b), Vec2(1080, 1920)) << "the input layer's default";
    shape->gameObject().SetActive(false);
    EXPECT_TRUE(ActiveRenderers(a).empty());
}

}  // namespace
