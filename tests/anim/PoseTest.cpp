// What a playing clip writes: placement of the object and its children, the stepped active
// flag and a property that another module registers.
#include <gtest/gtest.h>

#include "tests/anim/AnimFixture.h"

namespace animtest {
namespace {

// Adds nothing to the base; it gives these tests their suite name. Each test builds its own
// objects, since the hierarchy is part of what it checks.
struct PoseTest : AnimTest {};

TEST_F(PoseTest, PositionAndScaleKeysInterpolateFrameByFrame) {
    GameObject* root = engine.CreateGameObject("Root");
    GameObject* body = engine.CreateGameObject("Body");
    // The child is attached before the animator gets its clip because curves find their target by
    // path: an empty path is the animator's own object, \"Body\" a child of that name.
    body->transform().SetParent(&root->transform(), false);
    MakeAnimator(
        root, {{MakeState("Move",
                          MakeClip(1, false,
                                   {MakeCurve("", "position.x", {{0, 0}, {1, 8}}),
                                    MakeCurve("Body", "scale.y", {{0, 1}, {0.5f, 3}, {1, 1}})}))}});
    struct Row {
        int frame;  // 1/8 s each
        float x;
        float bodyScaleY;
    };
    // At frame 1 the time is 0.125: x = 8 x 0.125 = 1, and the scale is a quarter of the way from
    // 1 to 3, so 1.5. Frame 6 is halfway back down, 2. Frame 11 lies past the end and holds the
    // last keys.
    const Row rows[] = {{1, 1, 1.5f}, {2, 2, 2}, {4, 4, 3}, {6, 6, 2}, {8, 8, 1}, {11, 8, 1}};
    int done = 0;
    for (const Row& r : rows) {
        // Rows give frame numbers from the start, so only the difference to the previous row is
        // played.
        Ticks(r.frame - done);
        done = r.frame;
        EXPECT_FLOAT_EQ(root->transform().LocalPosition().x, r.x) << "frame " << r.frame;
        EXPECT_FLOAT_EQ(body->transform().LocalScale().y, r.bodyScaleY) << "frame " << r.frame;
        EXPECT_FLOAT_EQ(body->transform().LocalScale().x, 1) << "other axes stay";
    }
}

TEST_F(PoseTest, RotationZTurnsAboutTheLocalZAxis) {
    GameObject* root = engine.CreateGameObject("Lid");
    MakeAnimator(
        root, {{MakeState("Open",
                          MakeClip(1, false, {MakeCurve("", "rotation.z", {{0, 0}, {1, 90}})}))}});
    // Half a second is halfway from 0 to 90, so the rotation is given in degrees and reads 45
    // here.
    Ticks(4);
    EXPECT_NEAR(EulerDegreesFromQuat(root->transform().LocalRotation()).z, 45, 1e-3);
    Ticks(4);
    EXPECT_NEAR(root->transform().Up().x, -1, 1e-5);  // up now points along -x
}

TEST_F(PoseTest, ActiveFlagStepsEvenOnALinearCurve) {
    GameObject* root = engine.CreateGameObject("Root");
    GameObject* light = engine.CreateGameObject("Light");
    light->transform().SetParent(&root->transform(), false);
    MakeAnimator(
        root,
        {{MakeState(
            "Blink",
            MakeClip(1, false, {MakeCurve("Light", "active", {{0, 1}, {0.5f, 0}, {0.75f, 1}})}))}});
    // Frame 3 is at 0.375, where a linear curve would give 0.25, yet the flag keeps the 1 of its
    // last key. Frame 5, at 0.625, would give 0.5 and keeps 0. Frames 4 and 6 land exactly on keys
    // and take the new value.
    const std::pair<int, bool> rows[] = {{1, true}, {3, true}, {4, false}, {5, false}, {6, true}};
    int done = 0;
    for (auto [frame, active] : rows) {
        Ticks(frame - done);
        done = frame;
        // The animator sits on the root, so switching the child off doesn't stop the curve that
        // has to switch it on again at 0.75.
        EXPECT_EQ(light->activeSelf(), active) << "frame " << frame;
    }
}

TEST_F(PoseTest, RegisteredComponentPropertiesAreAnimated) {
    GameObject* root = engine.CreateGameObject("Root");
    GameObject* panel = engine.CreateGameObject("Panel");
    panel->transform().SetParent(&root->transform(), false);
    auto* fader = panel->AddComponent<Fader>();
    MakeAnimator(
        root,
        {{MakeState("Fade", MakeClip(1, false,
                                     {MakeCurve("Panel", "Fader.alpha", {{0, 1}, {1, 0}}),
                                      MakeCurve("Panel", "Fader.tint.a", {{0, 0}, {1, 1}})}))}});
    // At 0.25 s alpha has fallen from 1 to 0.75 and the tint's a channel, stored in w, has risen
    // to 0.25.
    Ticks(2);
    EXPECT_FLOAT_EQ(fader->alpha, 0.75f);
    EXPECT_FLOAT_EQ(fader->tint.w, 0.25f);
    EXPECT_FLOAT_EQ(fader->tint.x, 1) << "the other channels stay";
    // Channels are registered one by one, so r exists as a property although no curve in this clip
    // uses it.
    EXPECT_TRUE(HasAnimProperty("Fader.tint.r"));
}

TEST_F(PoseTest, ACurveWhoseChildIsGoneIsSkippedWithOneWarning) {
    GameObject* root = engine.CreateGameObject("Root");
    GameObject* icon = engine.CreateGameObject("Icon");
    icon->transform().SetParent(&root->transform(), false);
    auto* a = MakeAnimator(
        root, {{MakeState("Spin", MakeClip(1, true,
                                           {MakeCurve("Icon", "position.y", {{0, 0}, {1, 1}}),
                                            MakeCurve("", "position.x", {{0, 0}, {1, 8}})}))}});
    // The state was entered while Icon still existed, so the first tick meets a target that has
    // vanished and the Play below a path that finds nothing.
    engine.DestroyImmediate(icon);
    Ticks(1);
    a->Play("Spin");  // re-entering the state looks the child up again
    Ticks(2);
    // Two frames after the restart the time is 0.25, so x is 2. One missing target must not stop
    // the clip's other curves.
    EXPECT_FLOAT_EQ(root->transform().LocalPosition().x, 2) << "the other curve plays on";
    // One warning covers three frames and two entries into the state.
    EXPECT_EQ(WarningsContaining("state 'Spin': no child 'Icon' for curve 'position.y'"), 1);
}

}  // namespace
}  // namespace animtest
