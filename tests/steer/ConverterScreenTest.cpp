/*
 * Turns a screen point into a world point on the ground plane y = 0 by way of the main camera, and
 * checks the result for a camera looking straight down and one looking straight up. Only the main
 * flag links the camera to the static call, so the fixture sets it along with the screen size.
 */
#include "app/fx/ConverterScreen.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"

namespace {

using engine::Vec2;
using engine::Vec3;

struct GetWorldPosTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
    engine::GameObject* cameraObject = engine.CreateGameObject("Main Camera");
    GetWorldPosTest() {
        // Half of this size is (540, 960), the point both tests use, so the ray runs straight
        // along the camera's view.
        engine::input::Install(engine).SetScreenSize(1080, 1920);
        cameraObject->AddComponent<engine::graphics::Camera>()->isMain = true;
    }
};

TEST_F(GetWorldPosTest, StraightDownFromTheCameraLandsOnTheGroundBelowIt) {
    cameraObject->transform().SetPosition(Vec3(3, 10, -2));
    cameraObject->transform().SetEulerAngles(Vec3(90, 0, 0));
    const Vec3 p = Telvo::Utils::Converter::GetWorldPos(Vec2(540, 960));
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_EQ(p.y, 0);
    EXPECT_NEAR(p.z, -2, 1e-4f);
}

TEST_F(GetWorldPosTest, AGroundPlaneBehindTheCameraIsUsedAsItComes) {
    // Above the ground looking up: the ray meets y = 0 behind the camera.
    cameraObject->transform().SetPosition(Vec3(0, 5, 0));
    // Looking up from y = 5, the ray meets the ground at a distance of -5 along its direction. The
    // result is the point under the camera and not a failure value.
    cameraObject->transform().SetEulerAngles(Vec3(-90, 0, 0));
    const Vec3 p = Telvo::Utils::Converter::GetWorldPos(Vec2(540, 960));
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-5f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
}

}  // namespace
