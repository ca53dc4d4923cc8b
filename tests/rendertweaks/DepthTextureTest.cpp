// DepthTexture: the camera on its object renders a depth texture from the first frame on.
#include "app/fx/DepthTexture.h"

#include <algorithm>

#include "tests/rendersys/SceneFixture.h"

namespace {

using namespace rendersys_test;

class DepthTextureTest : public SceneTest {};

TEST_F(DepthTextureTest, TheCameraRendersSceneDepthFromItsFirstFrame) {
    auto* wall = Object("Wall", {0, 0, 4})->AddComponent<gfx::MeshRenderer>();
    wall->mesh = Square(4);
    camera->gameObject().AddComponent<DepthTexture>();
    EXPECT_EQ(camera->depthTextureMode, gfx::DepthTextureMode::None)
        << "not before its first frame";

    Frame();
    EXPECT_EQ(camera->depthTextureMode, gfx::DepthTextureMode::Depth);
    EXPECT_NE(r->SceneDepthTexture(), 0u);
    const std::vector<float> depth = r->ReadDepth();
    ASSERT_EQ(depth.size(), static_cast<std::size_t>(kWidth) * kHeight);
    // The wall is nearer than the cleared far plane at the centre, the corner is not.
    const float centre = depth[(kHeight / 2) * kWidth + kWidth / 2];
    const float corner = depth[0];
    EXPECT_LT(centre, corner);
    EXPECT_FLOAT_EQ(corner, 1.0f);

    Frame();
    EXPECT_NE(r->SceneDepthTexture(), 0u) << "and keeps it on later frames";
}

}  // namespace
