// LookAtToCamera: after every frame the object's forward axis equals the main camera's,
// wherever the object is and however the camera turned during the frame.
#include "app/fx/LookAtToCamera.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"

namespace {

using engine::Vec3;
namespace gfx = engine::graphics;

/// Turns its object to a set rotation in Update, as a camera rig or shaker would.
class Turner : public engine::Component {
  public:
    Vec3 eulerDegrees{0, 0, 0};
    void Update() override { transform().SetEulerAngles(eulerDegrees); }
};

void ExpectParallel(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f)
        << what << ": (" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << ","
        << b.z << ")";
}

class LookAtToCameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::GameObject* o = engine.CreateGameObject("Main Camera");
        o->transform().SetPosition({0, 0, -16});
        camera = o->AddComponent<gfx::Camera>();
        camera->isMain = true;
        turner = o->AddComponent<Turner>();
    }
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
    gfx::Camera* camera = nullptr;
    Turner* turner = nullptr;
};

TEST_F(LookAtToCameraTest, ForwardEndsEveryFrameParallelToTheCamerasWhereverTheObjectIs) {
    struct Case {
        Vec3 position;
        Vec3 startEuler;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{4, 7, 0}, {0, 90, 0}},    {{-5, -8, 3}, {30, -40, 10}},
        {{0, 0, -15}, {-60, 0, 0}}, {{2, -3, 20}, {0, 180, 0}},
    };
    // The camera's turns during the frames, applied in Update (before AfterUpdate).
    const Vec3 cameraTurns[] = {{0, 0, 0}, {10, 0, 0}, {0, -25, 5}, {-80, 30, 0}, {0, 0, 90}};

    std::vector<engine::Transform*> objects;
    for (const Case& c : cases) {
        engine::GameObject* o = engine.CreateGameObject("Facing");
        o->transform().SetPosition(c.position);
        o->transform().SetEulerAngles(c.startEuler);
        o->AddComponent<LookAtToCamera>();
        objects.push_back(&o->transform());
    }
    for (const Vec3& turn : cameraTurns) {
        turner->eulerDegrees = turn;
        engine.Tick();
        for (engine::Transform* t : objects) {
            SCOPED_TRACE(::testing::Message()
                         << "camera turned to " << turn.x << "," << turn.y << "," << turn.z);
            ExpectParallel(t->Forward(), camera->forward(), "forward");
        }
    }
}

TEST_F(LookAtToCameraTest, UpStaysTowardWorldUpAndThePositionIsKept) {
    engine::GameObject* o = engine.CreateGameObject("Facing");
    o->transform().SetPosition({3, -2, 1});
    o->AddComponent<LookAtToCamera>();
    turner->eulerDegrees = {0, 35, 0};  // a yaw: forward stays level
    engine.Tick();
    EXPECT_NEAR(glm::distance(o->transform().Position(), Vec3(3, -2, 1)), 0.0f, 1e-5f);
    ExpectParallel(o->transform().Up(), Vec3(0, 1, 0), "up");
}

TEST_F(LookAtToCameraTest, TheCameraMainWhenItWokeIsFollowedLaterToo) {
    engine::GameObject* o = engine.CreateGameObject("Facing");
    o->AddComponent<LookAtToCamera>();
    // A later camera that takes over as main is not looked up again.
    engine::GameObject* other = engine.CreateGameObject("Other Camera");
    other->transform().SetEulerAngles({0, 90, 0});
    camera->isMain = false;
    other->AddComponent<gfx::Camera>()->isMain = true;
    turner->eulerDegrees = {0, -45, 0};
    engine.Tick();
    ExpectParallel(o->transform().Forward(), camera->forward(), "forward");
}

}  // namespace
