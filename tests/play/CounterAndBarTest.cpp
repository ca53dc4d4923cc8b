// The container's count, the bar's bend and collider, and what the break leads to.
#include <cmath>

#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

// Ticks a staged container and follows its bar from the first droplet to the break. The count over
// the maximum gives a target weight, blendValue eases towards it and is passed on to the mesh, and
// the edge collider takes its shape from the mesh's weight. Once the count reaches the maximum the
// bar breaks, and the level is either won or goes on to its second stage. Some tests drop real
// bodies in, while others write the count or the weight directly to look at one link of that
// chain.
class CounterAndBarTest : public PlayTest {
  protected:
    GameObject* Drop(Vec3 at) { return engine::pool::Spawn(droplet, at, engine::Quat(1, 0, 0, 0)); }
    static bool Gone(const engine::Component* c) { return c == nullptr; }
};

TEST_F(CounterAndBarTest, LabelShowsCountOfTargetAndTheBendEasesToWholePercent) {
    struct Case {
        int count, max;
        const char* label;
        float target;
    };
    // Percentages are cut to whole numbers: 1 of 3 is 33.3 and gives 33.
    for (const Case& c : {Case{12, 50, "12/50", 24}, Case{1, 3, "1/3", 33}, Case{0, 7, "0/7", 0}}) {
        SCOPED_TRACE(c.label);
        Stage s = Container(0, c.max, true, LevelRoot(std::nullopt));
        s.counter->count = c.count;
        Tick();
        EXPECT_EQ(s.label->text, c.label);
        EXPECT_FLOAT_EQ(s.counter->TargetWeight(), c.target);
        // The first frame starts at 0 and covers the fraction kFrame of the distance, which is a
        // rate of one per second. After 8 s about e^-8 = 0.03 % of the distance is left, well
        // within the 1 % allowed below.
        EXPECT_NEAR(s.counter->blendValue, c.target * kFrame, 1e-4);  // a frame's share
        EXPECT_FLOAT_EQ(s.mesh->ShapeWeight(0), s.counter->blendValue);
        TickSeconds(8);
        EXPECT_NEAR(s.counter->blendValue, c.target, 0.01f * c.target + 1e-3f);
        EXPECT_LE(s.counter->blendValue, c.target);  // eases in, never past
        // The engine is not cleared between cases, so the finished stage is switched off before
        // the next one is built in the same place.
        s.root->SetActive(false);
    }
}

TEST_F(CounterAndBarTest, CountsTheBodiesInsideAndEasesBackWhenSomeLeave) {
    Stage s = Container(0, 50, true, LevelRoot(std::nullopt));
    std::vector<GameObject*> drops;
    for (int i = 0; i < 6; ++i) drops.push_back(Drop(Vec3(-1.0f + 0.4f * i, 2.0f, 0)));
    TickSeconds(3);
    EXPECT_EQ(s.counter->count, 6);
    EXPECT_EQ(s.label->text, "6/50");
    const float settled = s.counter->blendValue;
    // 6 of 50 is 12 percent. Three seconds of easing still leave a few hundredths of the way to
    // go, hence the wide tolerance.
    EXPECT_NEAR(settled, 12, 1.0f);
    for (int i = 0; i < 2; ++i) drops[i]->transform().SetPosition(Vec3(20, 0, 0));  // taken out
    Tick(2);
    EXPECT_EQ(s.counter->count, 4);
    EXPECT_EQ(s.label->text, "4/50");
    TickSeconds(5);
    EXPECT_NEAR(s.counter->blendValue, 8, 0.2f);
}

TEST_F(CounterAndBarTest, TheColliderFollowsTheBendAndEveryPointSinks) {
    Stage s = Container(-6, 1, true, LevelRoot(std::nullopt), false);
    s.bar->ColliderPoints[2].y = 0.3f;  // authored above the straight bar: sinks all the same
    // Copied after the edit above, so the checks compare with the authored shape. As the weights
    // follow one another on the same bar, a bend added to the previous frame's points instead of
    // worked out from the profile would fail here.
    const std::vector<Vec2> profile = s.bar->ColliderPoints;
    for (float w : {0.0f, 50.0f, 100.0f}) {
        SCOPED_TRACE(w);
        s.mesh->SetShapeWeight(0, w);
        Tick();
        ASSERT_EQ(s.edge->points.size(), profile.size());
        for (std::size_t k = 0; k < profile.size(); ++k) {
            EXPECT_FLOAT_EQ(s.edge->points[k].x, profile[k].x);
            // Only the size of the authored height counts: the point at 0.3 goes to -0.15 at
            // weight 50 and to -0.3 at 100, while at weight 0 the whole collider is flat.
            EXPECT_NEAR(s.edge->points[k].y, -w / 100.0f * std::fabs(profile[k].y), 1e-5);
        }
    }
    // A droplet rests on the bent surface, not on the straight bar.
    GameObject* d = Drop(Vec3(0, -4, 0));
    // The loop left the weight at 100, so the bar is fully bent here; a straight one would hold
    // the droplet 0.8 m higher.
    TickSeconds(2);
    const float radius = d->GetComponent<p2::CircleCollider2D>()->radius;
    EXPECT_NEAR(d->transform().Position().y, -6 - 0.8f + radius, 0.05f);
}

TEST_F(CounterAndBarTest, ReachingTheTargetBreaksTheBarThatFrameWhateverTheBend) {
    Level* level = LevelRoot(std::nullopt);
    Stage s = Container(0, 3, true, level);
    // Read before the break, since the label no longer exists afterwards.
    const Vec3 labelAt = s.label->transform().Position();
    for (int i = 0; i < 3; ++i) Drop(Vec3(-0.6f + 0.6f * i, 1.5f, 0));
    // -1 stands for "not broken yet"; it ends the loop on the very frame of the break and makes
    // the assertion below fail if 120 frames pass without one.
    float weightAtBreak = -1;
    for (int i = 0; i < 120 && weightAtBreak < 0; ++i) {
        Tick();
        if (s.broken->activeSelf()) weightAtBreak = s.mesh->ShapeWeight(0);
    }
    ASSERT_GE(weightAtBreak, 0);
    // The target weight is 100 at 3 of 3, but the easing is still on its way there, so the break
    // must hang on the count and not on the bend.
    EXPECT_LT(weightAtBreak, 100);
    EXPECT_FALSE(s.edge->enabled());
    EXPECT_FALSE(s.mesh->enabled());
    EXPECT_TRUE(Gone(s.root->GetComponentBelow<StickBlend>()));
    EXPECT_TRUE(Gone(s.root->GetComponentBelow<LevelEndDropletCounter>()));
    // The label is gone; a copy showing the full count stands where it stood, then goes.
    auto* full = s.root->GetComponentBelow<gfx::TextLabel>();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->gameObject().name(), "FullCount");
    EXPECT_EQ(full->text, "3/3");
    EXPECT_EQ(full->transform().Position(), labelAt);
    EXPECT_TRUE(Match()->GameEnd);
    // The collected droplets fall through where the bar was.
    TickSeconds(1);
    for (GameObject* d : Droplets()) EXPECT_LT(d->transform().Position().y, -1.0f);
    // One second has already been ticked above, so this stops at 97 % of the label's time; the 0.1
    // s further down has to cover the rest.
    TickSeconds(LevelEndDropletCounter::kFullCountSeconds * 0.97f - 1);
    EXPECT_LT(full->color.w, 0.1f) << "faded before it goes";
    EXPECT_LT(full->outlineColor.w, 0.1f);
    TickSeconds(0.1f);
    // Looked up afresh, because full may no longer be read once the copy is gone.
    EXPECT_EQ(s.root->GetComponentBelow<gfx::TextLabel>(), nullptr);
}

TEST_F(CounterAndBarTest, TheBreakMovesTheCameraToTheSecondStageOrWins) {
    struct Case {
        bool isLevelEnd;
        std::optional<float> secondCamY;
        bool movesCamera;
    };
    // The camera moves only when the container is not the level's end and a second stage exists.
    // Without a second stage the break wins even if isLevelEnd is false.
    const Case cases[] = {{false, -20.0f, true},
                          {false, std::nullopt, false},
                          {true, -20.0f, false},
                          {true, std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.isLevelEnd) + (c.secondCamY ? " two stages" : " one stage"));
        // The match state and the saved level would otherwise carry over from a case that won.
        engine.Clear();
        ResetMatch();
        CameraController* rig = CameraRig(1.5f);
        rig->transform().SetPosition(Vec3(0.5f, 0, -1));
        Stage s = Container(0, 5, c.isLevelEnd, LevelRoot(c.secondCamY));
        s.counter->count = 5;  // authored at the target: breaks on the first frame
        Tick();
        EXPECT_TRUE(s.broken->activeSelf());
        EXPECT_EQ(Match()->GameEnd, !c.movesCamera);
        EXPECT_EQ(SavedLevel(), c.movesCamera ? 1 : 2);
        TickSeconds(1.5f);
        const Vec3 p = rig->transform().Position();
        // The wait equals the value given to CameraRig, by which time the camera must be exactly
        // at the second stage. The odd x and z it started with show that only y is changed.
        EXPECT_FLOAT_EQ(p.y, c.movesCamera ? -20.0f : 0.0f);
        EXPECT_FLOAT_EQ(p.x, 0.5f);
        EXPECT_FLOAT_EQ(p.z, -1.0f);
    }
}

}  // namespace
}  // namespace play_test
