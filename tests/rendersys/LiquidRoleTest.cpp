// The liquid and the glasses holding it are told by their material's role, not its name.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/display/SceneRenderer.h"
#include "platform/graphics/Graphics.h"

namespace {

using namespace engine;
namespace gfx = engine::graphics;

TEST(LiquidRole, TheMaterialsRoleNotItsNameMarksDropletsAndGlasses) {
    Engine engine{Engine::Config{1.0 / 60.0, false}};
    auto* glass = engine.CreateGameObject("Glass")->AddComponent<gfx::ShapeRenderer>();
    glass->shape = gfx::ShapeKind::RoundedRect;
    glass->size = {2, 3};
    auto* drop = engine.CreateGameObject("Drop")->AddComponent<gfx::ShapeRenderer>();
    drop->shape = gfx::ShapeKind::Circle;

    glass->material = gfx::MakeMaterial({1, 1, 1, 0.3f}, "Liquid", gfx::MaterialRole::Holder);
    drop->material = gfx::MakeMaterial({0, 0, 1, 1}, "Glass", gfx::MaterialRole::Liquid);
    EXPECT_FALSE(display::IsLiquid(*glass));
    ASSERT_TRUE(display::HolderOf(*glass).has_value());
    EXPECT_EQ(display::HolderOf(*glass)->halfSize, glm::vec2(1.0f, 1.5f));
    EXPECT_TRUE(display::IsLiquid(*drop));
    EXPECT_FALSE(display::HolderOf(*drop).has_value());

    // Named as the game names them, but plain surfaces: neither liquid nor a holder.
    glass->material = gfx::MakeMaterial({1, 1, 1, 0.3f}, "Glass");
    drop->material = gfx::MakeMaterial({0, 0, 1, 1}, "Liquid");
    EXPECT_FALSE(display::HolderOf(*glass).has_value());
    EXPECT_FALSE(display::IsLiquid(*drop));
}

}  // namespace
