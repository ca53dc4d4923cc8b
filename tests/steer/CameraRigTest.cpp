/*
 * Steps a small camera rig through fixed 1/60 s frames and checks the vertical move of the rig and
 * the shake of the camera on it. The rig carries the controller and its child camera the shaker,
 * so world positions of the camera show the effect of both. Durations are checked by counting
 * frames, 60 to a second. The controller publishes itself as a singleton on its first frame, so
 * the test of the move ticks once before it goes through that pointer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/play/CameraController.h"
#include "app/play/CameraShaker.h"
#include "platform/core/Engine.h"
#include "platform/core/Shorthands.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/tween/ObjectTweens.h"

namespace {

using engine::Vec3;

constexpr int kFramesPerSecond = 60;
// The camera's world position at rest: the rig's height of 2 plus the child's local z of -16.
// Shake offsets are measured from here.
const Vec3 kCameraAt(0, 2, -16);

// The scene's rig: "CameraRig" with the main camera as a child at local (0, 0, -16), at
// 1/60 s a frame with tweens running.
struct CameraRigTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Config{1.0 / kFramesPerSecond, false}};
    engine::GameObject* rig = engine.CreateGameObject("CameraRig");
    engine::GameObject* cameraObject = engine.CreateGameObject("Main Camera");
    engine::graphics::Camera* camera = cameraObject->AddComponent<engine::graphics::Camera>();

    CameraRigTest() {
        // The tween system has to be installed on the engine before the height move can run.
        engine::tween::Install(engine);
        rig->transform().SetPosition(Vec3(0, 2, 0));
        cameraObject->transform().SetParent(&rig->transform(), false);
        cameraObject->transform().SetLocalPosition(Vec3(0, 0, -16));
        camera->isMain = true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick();
    }
    Vec3 CameraPos() const { return cameraObject->transform().Position(); }
    /// Largest distance of the camera from `base` over the next `n` frames.
    float LargestOffset(int n, const Vec3& base = kCameraAt) {
        float largest = 0;
        for (int i = 0; i < n; ++i) {
            engine.Tick();
            largest = std::max(largest, glm::distance(CameraPos(), base));
        }
        return largest;
    }
};

// For positions that have had offsets added and taken off again, where float rounding can leave a
// tiny remainder.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraRigTest, MoveToPosYReachesTheHeightAfterMoveTimeYOfGameTime) {
    auto* controller = rig->AddComponent<CameraController>();
    // 1.5 s are 90 frames, split into 45 before the pause and 45 after it.
    controller->moveTimeY = 1.5f;
    EXPECT_EQ(CameraController::singleton, nullptr);  // published on the first frame
    Frames(1);
    ASSERT_EQ(CameraController::singleton, controller);

    // Odd x and z values show that the move changes y alone. They survive to the end, and the
    // camera's z becomes 0.25 - 16 = -15.75.
    rig->transform().SetPosition(Vec3(1.5f, 2, 0.25f));
    CameraController::singleton->MoveToPosY(-12);
    Frames(45);
    const float halfway = rig->transform().Position().y;
    EXPECT_LT(halfway, 2.0f);
    EXPECT_GT(halfway, -12.0f);

    engine::Time::SetTimeScale(0);  // paused game time holds the move
    Frames(30);
    // An exact comparison, as held frames must not change the height at all.
    EXPECT_EQ(rig->transform().Position().y, halfway);
    engine::Time::SetTimeScale(1);

    Frames(45);
    EXPECT_EQ(rig->transform().Position(), Vec3(1.5f, -12, 0.25f));
    EXPECT_EQ(CameraPos(), Vec3(1.5f, -12, -15.75f));

    // The pointer has to be cleared within this call, as no frame runs before the check.
    engine::DestroyImmediate(controller);
    EXPECT_EQ(CameraController::singleton, nullptr);
}

TEST_F(CameraRigTest, ShakeWobblesForOneSecondAndFadesBackToTheExactStart) {
    auto* shaker = cameraObject->AddComponent<CameraShaker>();
    Frames(1);
    EXPECT_EQ(CameraShaker::singleton, shaker);

    shaker->Shake();
    float early = 0, late = 0;
    // 59 frames, so that the whole loop lies inside the one-second shake.
    for (int i = 0; i < kFramesPerSecond - 1; ++i) {
        engine.Tick();
        // With Amount z at 0 only x and y move, each by at most 0.5, so the distance cannot pass
        // the root of 0.5, about 0.707; the limit of 0.72 leaves a little slack.
        const float offset = glm::distance(CameraPos(), kCameraAt);
        // Each offset stays within half its scale of 1 on each axis.
        ASSERT_LE(offset, 0.72f) << "frame " << i;
        if (i < 20) early = std::max(early, offset);
        // Covers the last three rounds, i = 56 to 58, where the shake must have nearly died away.
        if (i >= kFramesPerSecond - 4) late = std::max(late, offset);
        ASSERT_EQ(camera->fieldOfView, 60.0f) << "Amount z = 0 never zooms";
    }
    EXPECT_GT(early, 0.05f);
    EXPECT_LT(late, 0.01f);  // the envelope has faded
    // 59 + 2 = 61 frames, one past the full second, by which time the last offset must be off.
    Frames(2);
    ExpectNear(CameraPos(), kCameraAt);
    EXPECT_EQ(camera->fieldOfView, 60.0f);

    // Idle now: nothing moves any more.
    const Vec3 settled = CameraPos();
    Frames(30);
    EXPECT_EQ(CameraPos(), settled);
    EXPECT_EQ(cameraObject->GetComponent<CameraShaker>(), shaker);  // a permanent shaker stays
}

TEST_F(CameraRigTest, ShakeZoomsByAmountZAndRestoresTheFieldOfView) {
    auto* shaker = cameraObject->AddComponent<CameraShaker>();
    // With x and y at 0, the scale of 10 acts on the field of view alone.
    shaker->Amount = Vec3(0, 0, 10);
    Frames(1);
    shaker->Shake();
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        engine.Tick();
        widest = std::max(widest, std::abs(camera->fieldOfView - 60.0f));
        ASSERT_EQ(CameraPos(), kCameraAt) << "no position scale, no move";
    }
    EXPECT_GT(widest, 0.2f);
    // Half the scale of 10, the same rule that limits the position offsets.
    EXPECT_LE(widest, 5.0f);
    // Together with the 30 frames above this makes 61, one past the end of the shake.
    Frames(31);
    EXPECT_NEAR(camera->fieldOfView, 60.0f, 1e-4f);
}

TEST_F(CameraRigTest, ShakeDuringAShakeRemovesTheOffsetThenRunsAFullNewOne) {
    auto* shaker = cameraObject->AddComponent<CameraShaker>();
    Frames(1);
    shaker->Shake();
    // Also brings the first shake to its middle, with 30 of its 60 frames still to run.
    ASSERT_GT(LargestOffset(30), 0.05f);

    shaker->Shake();
    // No frame has run since the second call, so Shake itself must take off the offset left by the
    // first.
    ExpectNear(CameraPos(), kCameraAt);
    // The first shake would have ended 30 frames from now; the new one still shakes
    // strongly then, and ends a full second after the restart.
    LargestOffset(25);
    // Watches frames 26 to 35 after the restart, which span frame 30, where the first shake would
    // have ended.
    EXPECT_GT(LargestOffset(10), 0.02f);
    // 35 frames have run since the restart; these 26 bring it to 61, just past the new shake's
    // end.
    Frames(kFramesPerSecond - 35 + 1);
    ExpectNear(CameraPos(), kCameraAt);
}

TEST_F(CameraRigTest, ZeroDurationShakeDoesNothing) {
    auto* shaker = cameraObject->AddComponent<CameraShaker>();
    shaker->Duration = 0;
    Frames(1);
    shaker->Shake();
    Frames(10);
    EXPECT_EQ(CameraPos(), kCameraAt);
}

TEST_F(CameraRigTest, WithoutDeltaMovementTheWholeOffsetIsAddedEveryFrameAndKept) {
    auto* shaker = cameraObject->AddComponent<CameraShaker>();
    // Without it an offset is not taken off again, so the offsets add up and the camera stays away
    // from its start.
    shaker->DeltaMovement = false;
    Frames(1);
    shaker->Shake();
    // Covers the full second, so the ten frames further down prove that the drift ends with the
    // shake.
    Frames(kFramesPerSecond + 1);
    const Vec3 drifted = CameraPos();
    EXPECT_GT(glm::distance(drifted, kCameraAt), 0.05f);
    Frames(10);
    EXPECT_EQ(CameraPos(), drifted);
}

TEST_F(CameraRigTest, ShakeOnceShakesTheMainCameraWithDefaultsAndThenRemovesItself) {
    Frames(1);
    CameraShaker::ShakeOnce();
    // The component must be there as soon as the call returns, before any frame runs.
    auto* added = cameraObject->GetComponent<CameraShaker>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Duration, 1.0f);
    EXPECT_EQ(added->Speed, 10.0f);
    EXPECT_EQ(added->Amount, Vec3(1, 1, 0));
    EXPECT_TRUE(added->DeltaMovement);

    EXPECT_GT(LargestOffset(20), 0.05f);
    EXPECT_EQ(CameraShaker::singleton, added);
    // With the 20 frames above this makes 80, past the one-second default and with time left for
    // the removal.
    Frames(kFramesPerSecond);
    EXPECT_EQ(cameraObject->GetComponent<CameraShaker>(), nullptr);
    EXPECT_EQ(CameraShaker::singleton, nullptr);
    ExpectNear(CameraPos(), kCameraAt);
    EXPECT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(CameraRigTest, ShakeOnceTakesItsArguments) {
    // A second camera that is not the main one, so the test can tell whether the camera argument
    // was followed; the main camera must end up without a shaker.
    engine::GameObject* other = engine.CreateGameObject("Side Camera");
    auto* sideCamera = other->AddComponent<engine::graphics::Camera>();
    engine::anim::Curve flat;
    flat.keys = {{0, 0}};  // an envelope of 0: no movement at all
    CameraShaker::ShakeOnce(0.5f, 4, Vec3(2, 2, 2), sideCamera, false, flat);
    auto* added = other->GetComponent<CameraShaker>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(cameraObject->GetComponent<CameraShaker>(), nullptr);
    EXPECT_EQ(added->Duration, 0.5f);
    EXPECT_EQ(added->Speed, 4.0f);
    EXPECT_EQ(added->Amount, Vec3(2, 2, 2));
    EXPECT_FALSE(added->DeltaMovement);
    Frames(10);
    EXPECT_EQ(other->transform().Position(), Vec3(0, 0, 0));
    EXPECT_EQ(sideCamera->fieldOfView, 60.0f);
    // 10 + 25 = 35 frames pass the 30 of a 0.5 s shake. The component goes even though the flat
    // curve never moved anything.
    Frames(25);
    EXPECT_EQ(other->GetComponent<CameraShaker>(), nullptr);
}

}  // namespace
