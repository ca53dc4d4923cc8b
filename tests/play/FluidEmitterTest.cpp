// The spout: when it releases, where, which way it pushes, and what its label shows.
#include <set>

#include "platform/core/Time.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

// Ticks a spout frame by frame and notes when droplets appear, where, and with what velocity,
// along with the label, the sound and the tutorial hint. NewDroplets turns the list of live
// droplets into release events by remembering every pointer it has returned. It has to be called
// each frame for a droplet's position still to be its release point, and a pooled copy handed out
// a second time would not count as new. Intervals run on game time, so at 60 frames a second half
// a second is 30 ticks.
class FluidEmitterTest : public PlayTest {
  protected:
    /// Droplets that appeared since the last call, where they were released.
    std::vector<GameObject*> NewDroplets() {
        std::vector<GameObject*> fresh;
        for (GameObject* d : Droplets())
            if (seen_.insert(d).second) fresh.push_back(d);
        return fresh;
    }

  private:
    std::set<GameObject*> seen_;
};

TEST_F(FluidEmitterTest, ReleasesOnePerIntervalAndCountsDownOneIntervalBehind) {
    // The last argument leaves the flow switched off; StartEmit turns it on below, after ten idle
    // frames.
    FluidEmitter* spout = Spout(3, 0.5f, Vec3(0, 7, 0), 0, false);
    EXPECT_EQ(spout->tmp->text, "3");
    EXPECT_EQ(FluidEmitter::singleton, spout);
    Tick(10);
    spout->StartEmit = true;
    std::vector<int> releases;
    std::vector<std::pair<int, std::string>> labelChanges;
    int soundOffAt = -1;
    std::string label = spout->tmp->text;
    for (int frame = 0; frame < 150; ++frame) {
        Tick();
        if (!NewDroplets().empty()) releases.push_back(frame);
        // The assignment inside the braces stores the new text and makes it the next reference, so
        // each change is logged once.
        if (spout->tmp->text != label) labelChanges.push_back({frame, label = spout->tmp->text});
        // The sound is also off before the flow starts, so the search begins only after the first
        // release.
        if (soundOffAt < 0 && !releases.empty() && !spout->source->enabled()) soundOffAt = frame;
        if (!releases.empty()) {
            EXPECT_FALSE(Ui()->TutText->activeSelf());
        }
    }
    ASSERT_EQ(releases.size(), 3u);
    // Frames are compared relative to the first release, so the test does not depend on how soon
    // after the switch it comes.
    const int t0 = releases[0];
    EXPECT_EQ(releases, (std::vector<int>{t0, t0 + 30, t0 + 60}));
    // The label trails the releases: it still reads 3 after the first, turns to 2 together with
    // the second, and reaches 0 one interval after the third, when the sound stops as well.
    EXPECT_EQ(labelChanges, (std::vector<std::pair<int, std::string>>{
                                {t0 + 30, "2"}, {t0 + 60, "1"}, {t0 + 90, "0"}}));
    EXPECT_EQ(soundOffAt, t0 + 90);
}

TEST_F(FluidEmitterTest, WithoutTheSwitchNothingFlowsButThePoolIsReady) {
    FluidEmitter* spout = Spout(5, 0.1f, Vec3(0, 7, 0), 0, false);
    // The copies are made as soon as the spout is set up, before any droplet is needed; all 1000
    // must still be free after two seconds without flow.
    EXPECT_EQ(engine::pool::CopyCount(droplet), 1000);
    Tick(120);
    EXPECT_TRUE(Droplets().empty());
    EXPECT_EQ(engine::pool::FreeCount(droplet), 1000);
    EXPECT_TRUE(Ui()->TutText->activeSelf());
    EXPECT_FALSE(spout->source->enabled());
    EXPECT_EQ(spout->tmp->text, "5");
}

TEST_F(FluidEmitterTest, NoDropletsToReleaseStillHidesTheHintAndEndsTheSound) {
    // With a count of 0 the emission still has to run through its start, which hides the hint, and
    // its end, which stops the sound.
    FluidEmitter* spout = Spout(0, 0.1f);
    Tick(10);
    EXPECT_TRUE(Droplets().empty());
    EXPECT_FALSE(Ui()->TutText->activeSelf());
    EXPECT_FALSE(spout->source->enabled());
    EXPECT_EQ(spout->tmp->text, "0");
}

TEST_F(FluidEmitterTest, PushesAlongTheNozzlesDownwardAxis) {
    struct Case {
        float nozzleTurnDegrees;
        Vec2 push;  // unit direction of the force
    };
    // Turning the downward axis (0, -1) by 90 degrees about z gives (1, 0), and by -90 gives (-1,
    // 0).
    for (const Case& c : {Case{0, {0, -1}}, Case{90, {1, 0}}, Case{-90, {-1, 0}}}) {
        SCOPED_TRACE(c.nozzleTurnDegrees);
        const float force = 60.0f;
        FluidEmitter* spout = Spout(1, 1.0f, Vec3(0, 7, 0), force);
        spout->SpawnReferencePos->transform().SetLocalEulerAngles(Vec3(0, 0, c.nozzleTurnDegrees));
        // Droplets of earlier cases are already remembered by NewDroplets, so only this spout's
        // single droplet can land here.
        std::vector<GameObject*> out;
        for (int i = 0; i < 10 && out.empty(); ++i) {
            Tick();
            out = NewDroplets();
        }
        ASSERT_EQ(out.size(), 1u);
        auto* body = out[0]->GetComponent<p2::Rigidbody2D>();
        Tick();  // the force acts over the next step
        // Mass is read per droplet because the size, and with it the mass, varies from spawn to
        // spawn.
        const float mass = physics.world().GetMass(body->id());
        const Vec2 gravity(0, -9.81f * kFrame);
        // One step changes the velocity by (force / mass + gravity) * kFrame; taking gravity's
        // share away leaves the push alone.
        const Vec2 fromPush = body->velocity() - gravity;
        EXPECT_NEAR(fromPush.x, c.push.x * force / mass * kFrame, 1e-3);
        EXPECT_NEAR(fromPush.y, c.push.y * force / mass * kFrame, 1e-3);
    }
}

TEST_F(FluidEmitterTest, ReleasePointIsFixedWhenTheFlowBeginsAtTheTemplatesDepth) {
    FluidEmitter* spout = Spout(3, 0.1f, Vec3(-1, 7, 3));
    std::vector<Vec3> released;
    for (int frame = 0; frame < 40; ++frame) {
        Tick();
        for (GameObject* d : NewDroplets()) released.push_back(d->transform().Position());
        // Moves the nozzle once the first droplet is out; the two that follow must still appear at
        // the old point.
        if (released.size() == 1) spout->SpawnReferencePos->transform().SetPosition({2, 5, 3});
    }
    ASSERT_EQ(released.size(), 3u);
    for (const Vec3& p : released) {
        EXPECT_FLOAT_EQ(p.x, -1);
        EXPECT_FLOAT_EQ(p.y, 7);
        // The spout stands at z = 3, but the depth has to come from the droplet template.
        EXPECT_FLOAT_EQ(p.z, droplet->transform().Position().z);
    }
}

TEST_F(FluidEmitterTest, PauseHoldsTheEmissionBetweenTwoReleases) {
    FluidEmitter* spout = Spout(3, 0.5f);
    int t0 = -1;
    for (int frame = 0; t0 < 0 && frame < 10; ++frame) {
        Tick();
        if (!NewDroplets().empty()) t0 = frame;
    }
    ASSERT_GE(t0, 0);
    // Uses up 10 of the 30 frames between releases. The 300 paused ticks must add nothing, so 19
    // more reach 29 and the next one is due.
    Tick(10);
    engine::Time::SetTimeScale(0);
    Tick(300);
    EXPECT_TRUE(NewDroplets().empty());
    // Still 3 although one droplet is out, since the label changes only with the next interval.
    EXPECT_EQ(spout->tmp->text, "3");
    engine::Time::SetTimeScale(1);
    Tick(19);
    EXPECT_TRUE(NewDroplets().empty());
    Tick();  // 30 frames of game time after the first release
    EXPECT_EQ(NewDroplets().size(), 1u);
    EXPECT_EQ(spout->tmp->text, "2");
}

}  // namespace
}  // namespace play_test
