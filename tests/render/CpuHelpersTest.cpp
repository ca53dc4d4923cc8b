// CPU-side helpers: camera mapping, the UI canvas and the bar mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/render/Render.h"

namespace render_test {
namespace {

using namespace engine::render;

TEST(CameraHelpers, ScreenRayPassesThroughTheProjectedPoint) {
    const glm::mat4 view =
        glm::lookAt(glm::vec3(1, 2, 12), glm::vec3(0, -1, 0), glm::vec3(0, 1, 0));
    const glm::mat4 proj = Perspective(40.0f, 0.5625f, 0.5f, 100.0f);
    const glm::ivec2 viewport{540, 960};
    for (glm::vec3 p : {glm::vec3(0), glm::vec3(2, -3, 1), glm::vec3(-2.5f, 4, -3)}) {
        const glm::vec3 s = WorldToScreen(view, proj, p, viewport);
        EXPECT_GE(s.z, 0.0f);
        EXPECT_LE(s.z, 1.0f);
        const Ray ray = ScreenRay(view, proj, glm::vec2(s), viewport);
        const glm::vec3 toP = p - ray.origin;
        const float along = glm::dot(toP, ray.direction);
        EXPECT_LT(glm::length(toP - along * ray.direction), 1e-3f);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    }
    // Screen points count from the bottom: a point above the view centre lands in the upper
    // half.
    EXPECT_GT(WorldToScreen(view, proj, {0, 2, 0}, viewport).y, 480.0f);
}

struct CanvasCase {
    friend void PrintTo(const CanvasCase& c, std::ostream* os) {
        *os << c.frame.x << "x" << c.frame.y << " match " << c.match;
    }
    glm::ivec2 frame;
    float match;
    glm::vec2 canvas;  ///< expected canvas size for a 1080 x 1920 reference
};

class UICanvas : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(UICanvas, ReferenceCanvasScalesToTheFrame) {
    const CanvasCase& c = GetParam();
    std::string error;
    auto r = Renderer::CreateHeadless(c.frame, {}, &error);
    ASSERT_TRUE(r) << error;
    r->BeginFrame(Background::Solid(Color(1.0f)));
    r->BeginUI(1080.0f, 1920.0f, c.match);
    EXPECT_NEAR(r->UICanvasSize().x, c.canvas.x, 0.5f);
    EXPECT_NEAR(r->UICanvasSize().y, c.canvas.y, 0.5f);
    // The screen's bottom-right corner is the far corner of the top-down canvas.
    const glm::vec2 corner = r->ScreenToCanvas(glm::vec2(c.frame.x, 0));
    EXPECT_NEAR(corner.x, c.canvas.x, 0.5f);
    EXPECT_NEAR(corner.y, c.canvas.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, UICanvas,
    ::testing::Values(CanvasCase{{540, 960}, 0.0f, {1080, 1920}},       // same shape, half size
                      CanvasCase{{1080, 2340}, 0.0f, {1080, 2340}},     // tall phone, match width
                      CanvasCase{{1080, 2340}, 1.0f, {886.15f, 1920}},  // match height
                      CanvasCase{{1080, 2340}, 0.5f, {978.29f, 2119.62f}}));

}  // namespace
}  // namespace render_test
