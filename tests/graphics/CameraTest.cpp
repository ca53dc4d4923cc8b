/*
 * Checks the camera's geometry, how the main camera is chosen and which clear colours apply. The
 * fixture puts one camera with default settings on a fresh engine; tests place it and compare
 * rays, projected points and GL matrices with hand-worked values and with each other. Those values
 * rest on a default vertical field of view of 60 degrees, hence the recurring tan 30, on an
 * unrotated camera looking along +z, and on pixels counted from the bottom-left.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"

using namespace engine;
using namespace engine::graphics;

namespace {

constexpr float kEps = 1e-4f;
const Vec2 kScreen{540, 960};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Members are initialised in the order they are declared, and each needs the one before it, so the
// order must stay.
struct CameraTest : ::testing::Test {
    Engine engine{Engine::Config{1.0 / 60, false}};
    GameObject* obj = engine.CreateGameObject("Camera");
    Camera* cam = obj->AddComponent<Camera>();

    // Where the ray through a pixel meets the plane y = 0: origin.y + t * direction.y = 0 gives t
    // = -origin.y / direction.y. The ray must not be level, or this divides by zero.
    Vec3 GroundHit(Vec2 pixel) const {
        const Ray r = cam->ScreenPointToRay(pixel, kScreen);
        return r.GetPoint(-r.origin.y / r.direction.y);
    }
};

}  // namespace

TEST_F(CameraTest, LookingStraightDownTheCentreRayHitsTheGroundBelow) {
    obj->transform().SetPosition({3, 10, -2});
    // A pitch of 90 degrees turns forward from +z to straight down.
    obj->transform().SetEulerAngles({90, 0, 0});
    ExpectNear(cam->forward(), {0, -1, 0});
    ExpectNear(GroundHit(kScreen * 0.5f), {3, 0, -2});
    // Screen right is world +x; screen up is the camera's up, here world +z. The top edge
    // is half the vertical field of view away from the centre.
    const float edge = 10 * std::tan(glm::radians(30.0f));
    // From 10 up, tan 30 gives an edge of about 5.77, so the ray lands near z = 3.77.
    ExpectNear(GroundHit({kScreen.x * 0.5f, kScreen.y}), {3, 0, -2 + edge}, 1e-3f);
    EXPECT_GT(GroundHit({kScreen.x, kScreen.y * 0.5f}).x, 3);
}

TEST_F(CameraTest, LookingAlongZTheCentreRayIsForwardFromTheNearPlane) {
    obj->transform().SetPosition({1, 2, -10});
    const Ray r = cam->ScreenPointToRay(kScreen * 0.5f, kScreen);
    ExpectNear(r.direction, {0, 0, 1});
    // Rays start on the near plane, not at the camera's position.
    ExpectNear(r.origin, {1, 2, -10 + cam->nearClip});
    // Pixels count from the bottom-left corner: the bottom-left ray goes left and down.
    const Ray corner = cam->ScreenPointToRay({0, 0}, kScreen);
    EXPECT_LT(corner.direction.x, 0);
    EXPECT_LT(corner.direction.y, 0);
    const float t = std::tan(glm::radians(30.0f));
    // The sideways part is the vertical one times the aspect: 0.577 * 0.5625 is about 0.325, so
    // the ray runs along (-0.325, -0.577, 1) before normalising.
    ExpectNear(corner.direction, glm::normalize(Vec3(-t * kScreen.x / kScreen.y, -t, 1)));
}

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    obj->transform().SetPosition({2, -3, -15});
    obj->transform().SetEulerAngles({10, -20, 5});
    cam->fieldOfView = 40;
    const Vec3 points[] = {{0, 0, 0}, {4, 5, 3}, {-6, -2, 10}, {1, 9, -5}};
    for (const Vec3& p : points) {
        const Vec3 s = cam->WorldToScreenPoint(p, kScreen);
        // The z of a screen point is its depth along the camera's forward axis in world units, not
        // its straight distance. ScreenToWorldPoint needs it to undo the projection.
        EXPECT_NEAR(s.z, glm::dot(p - obj->transform().Position(), cam->forward()), 1e-3f);
        ExpectNear(cam->ScreenToWorldPoint(s, kScreen), p, 1e-3f);
        // The ray through the point's pixel passes through the point.
        const Ray r = cam->ScreenPointToRay(Vec2(s), kScreen);
        // The direction has unit length, so the dot product is a length along the ray and this is
        // the ray's closest point to p. It equals p only if the ray passes through it.
        const Vec3 along = r.origin + r.direction * glm::dot(p - r.origin, r.direction);
        ExpectNear(along, p, 1e-3f);
    }
}

TEST_F(CameraTest, GlMatricesPutPointsWhereWorldToScreenSays) {
    obj->transform().SetPosition({0, 1, -12});
    obj->transform().SetEulerAngles({15, 30, 0});
    const Mat4 pv = cam->ProjectionMatrix(kScreen) * cam->ViewMatrix();
    const Vec3 p{2, -1, 4};
    const Vec4 clip = pv * Vec4(p, 1);
    const Vec3 ndc = Vec3(clip) / clip.w;
    const Vec3 s = cam->WorldToScreenPoint(p, kScreen);
    // Dividing by w gives coordinates from -1 to 1, which are stretched over the screen: 0 lands
    // on pixel 270 of 540.
    EXPECT_NEAR((ndc.x + 1) * 0.5f * kScreen.x, s.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * kScreen.y, s.y, 1e-2f);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
    // The near plane maps to clip depth -1: GL's convention.
    const Vec3 nearPoint = obj->transform().Position() + cam->forward() * cam->nearClip;
    const Vec4 nc = pv * Vec4(nearPoint, 1);
    EXPECT_NEAR(nc.z / nc.w, -1, 1e-3f);
    // The mirrored world with the mirrored view gives the same picture.
    const Vec4 mirrored =
        cam->ProjectionMatrix(kScreen) * cam->ViewMatrix() * MirrorZ() * Vec4(p.x, p.y, -p.z, 1);
    EXPECT_NEAR(mirrored.x / mirrored.w, ndc.x, kEps);
    EXPECT_NEAR(mirrored.y / mirrored.w, ndc.y, kEps);
}

TEST_F(CameraTest, ProjectionFollowsTheScreenAspect) {
    struct Case {
        Vec2 screen;
        float aspect;
    } cases[] = {
        {{540, 960}, 0.5625f}, {{1080, 1920}, 0.5625f}, {{800, 400}, 2.0f}, {{100, 0}, 100.0f}};
    // The vertical scale stays 1 / tan 30, about 1.732, on every screen, and only the horizontal
    // one follows the aspect. The 100x0 case expects an aspect of 100, so a height of zero counts
    // as one pixel.
    for (const Case& c : cases) {
        const Mat4 p = cam->ProjectionMatrix(c.screen);
        EXPECT_NEAR(Camera::Aspect(c.screen), c.aspect, kEps);
        EXPECT_NEAR(p[1][1] / p[0][0], c.aspect, 1e-3f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(p[1][1], 1 / std::tan(glm::radians(30.0f)), kEps);
    }
}

TEST_F(CameraTest, CallsWithoutAScreenUseTheInputScreenSize) {
    // Read before the input layer is installed, since SetScreenSize below replaces the default.
    EXPECT_EQ(ScreenSize(engine), Vec2(1080, 1920)) << "the input layer's default";
    input::Install(engine).SetScreenSize(540, 960);
    EXPECT_EQ(ScreenSize(engine), Vec2(540, 960));
    EXPECT_EQ(cam->ProjectionMatrix(), cam->ProjectionMatrix({540, 960}));
    EXPECT_EQ(cam->WorldToScreenPoint({1, 1, 5}), cam->WorldToScreenPoint({1, 1, 5}, {540, 960}));
    // This is the centre of a 540x960 screen but not of the 1080x1920 default, so a straight-ahead
    // ray proves the new size is in use.
    const Ray r = cam->ScreenPointToRay({270, 480});
    ExpectNear(r.direction, {0, 0, 1});
}

TEST_F(CameraTest, FieldOfViewWidensTheView) {
    // Pixel 270 is the middle column, so the ray only tilts upward and its y is the sine of half
    // the field of view: 0.5 at 60 degrees, about 0.707 at 90.
    const float before = cam->ScreenPointToRay({270, 960}, kScreen).direction.y;
    cam->fieldOfView = 90;
    const float after = cam->ScreenPointToRay({270, 960}, kScreen).direction.y;
    EXPECT_GT(after, before);
    EXPECT_NEAR(after, std::sqrt(0.5f), kEps);  // 45 degrees up at the top edge
}

TEST_F(CameraTest, MainIsTheMarkedCameraElseTheFirstInUse) {
    EXPECT_EQ(Camera::main(), cam);
    GameObject* second = engine.CreateGameObject("Second");
    Camera* other = second->AddComponent<Camera>();
    // With neither camera marked, the earlier one stays main.
    EXPECT_EQ(Camera::main(), cam);
    other->isMain = true;
    EXPECT_EQ(Camera::main(), other);
    // Being marked is not enough: a disabled component, or below an inactive object, drops the
    // camera from the choice.
    other->SetEnabled(false);
    EXPECT_EQ(Camera::main(), cam);
    other->SetEnabled(true);
    second->SetActive(false);
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(Camera::allCameras(engine).size(), 1u);
    // The second camera is still marked and enabled, but its object is inactive, so nothing is
    // left to choose. `obj` and `cam` must not be used after this.
    engine.DestroyImmediate(obj);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ClearColoursFollowTheClearFlags) {
    cam->backgroundColor = {1, 0, 0, 1};
    cam->gradientTop = {0, 1, 0, 1};
    cam->gradientBottom = {0, 0, 1, 1};
    // The gradient colours are set but ignored until the flags ask for them, so the default clear
    // is one solid colour.
    EXPECT_EQ(cam->ClearTop(), cam->backgroundColor);
    EXPECT_EQ(cam->ClearBottom(), cam->backgroundColor);
    cam->clearFlags = CameraClearFlags::Gradient;
    EXPECT_EQ(cam->ClearTop(), cam->gradientTop);
    EXPECT_EQ(cam->ClearBottom(), cam->gradientBottom);
}
