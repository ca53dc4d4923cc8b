// The moving parts of the authored levels: a spout head that sweeps, obstacles that eat
// droplets, gates that open and close.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/play/DropletEater.h"
#include "app/play/EmitOnMatchStart.h"
#include "app/play/GateShutter.h"
#include "app/play/NozzleSweep.h"
#include "platform/core/Time.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

// Runs a sweeping head, a droplet eater, a gate shutter and a delayed second spout on the
// fixture's 60 frames a second, and compares the scene with values worked out from the clock. The
// three fixtures here extend PlayTest and build their part in the engine that the base class has
// already set up. Settings go in before the first tick, and the tests then step time and read the
// scene back. Those that pause set the time scale to 0 and later back to 1, to show that game time
// drives the part and not the count of frames.
class NozzleSweepTest : public PlayTest {
  protected:
    /// The head's angle about the view axis, degrees.
    float Degrees() const {
        // Turned by an angle a about the view axis, up is (-sin a, cos a), so negating x gives
        // atan2 the sine and cosine of a. An up of (-1, 0) reads as 90.
        const Vec3 up = head->transform().Up();
        return glm::degrees(std::atan2(-up.x, up.y));
    }
    GameObject* head = Object("Head", Vec3(0, 5, 0));
};

TEST_F(NozzleSweepTest, TurnsEitherSideOfItsAuthoredAngleOverItsPeriod) {
    auto* sweep = head->AddComponent<NozzleSweep>();
    sweep->Angle = 30;
    sweep->Period = 2;
    // Seconds into the sweep, and the angle then: a sine of the period.
    struct Case {
        float seconds, degrees;
    };
    // The time already played. Each case ticks only the difference, so the five cases follow one
    // unbroken sweep: 0.5 s, then 0.5 s more to reach 1.0. The last is 30 * sin(2.25 * pi) =
    // 21.21.
    float at = 0;
    for (const Case c :
         {Case{0.5f, 30}, Case{1.0f, 0}, Case{1.5f, -30}, Case{2.0f, 0}, Case{2.25f, 21.21f}}) {
        SCOPED_TRACE(c.seconds);
        TickSeconds(c.seconds - at);
        at = c.seconds;
        // At a zero crossing the head turns about 1.6 degrees a frame (30 * pi / 60), so this
        // tolerance still catches a sweep that is one frame off.
        EXPECT_NEAR(Degrees(), c.degrees, 0.6f);
    }
}

TEST_F(NozzleSweepTest, SweepsAboutATiltedRestAndHoldsWhilePaused) {
    head->transform().SetLocalEulerAngles(Vec3(0, 0, 90));
    auto* sweep = head->AddComponent<NozzleSweep>();
    sweep->Angle = 20;
    sweep->Period = 4;
    sweep->Phase = 0.25f;  // starts at the far end of its sweep
    Tick();
    // A quarter of the period in, the sine is 1: the rest angle of 90 plus the full 20.
    EXPECT_NEAR(Degrees(), 110, 0.3f);
    engine::Time::SetTimeScale(0);
    Tick(60);
    EXPECT_NEAR(Degrees(), 110, 0.3f);
    engine::Time::SetTimeScale(1);
    // Half of the four-second period, which takes the head from one end of its sweep to the other:
    // 90 - 20 = 70. Had the 60 paused frames counted, it would be elsewhere.
    TickSeconds(2);
    EXPECT_NEAR(Degrees(), 70, 0.3f);
}

TEST_F(NozzleSweepTest, TheSpoutSpraysWhereTheTurningNozzlePoints) {
    // The head turns the nozzle; the emitter pushes each droplet along the nozzle's down.
    FluidEmitter* spout = Spout(40, 0.05f, Vec3(0, 6, 0), 8.0f);
    GameObject* nozzle = spout->SpawnReferencePos;
    nozzle->transform().SetParent(&head->transform(), true);
    auto* sweep = head->AddComponent<NozzleSweep>();
    sweep->Angle = 45;
    sweep->Period = 1;
    // Two and a half periods, so the head has leaned to both sides while the spout was pouring.
    TickSeconds(2.5f);
    // Both start at 0, so with no droplets at all the two expectations below fail instead of
    // passing on an empty list.
    float left = 0, right = 0;
    for (GameObject* d : Droplets()) {
        const float vx = d->GetComponent<p2::Rigidbody2D>()->velocity().x;
        left = std::min(left, vx);
        right = std::max(right, vx);
    }
    EXPECT_LT(left, -1.0f);
    EXPECT_GT(right, 1.0f);
}

class DropletEaterTest : public PlayTest {
  protected:
    DropletEaterTest() {
        Spout(0, 0.1f, Vec3(0, 9, 0), 0, false);  // publishes the droplet template
        Particles();
        GameObject* o = Object("Eater", Vec3(0, 0, 0));
        // Switched off while it is put together, so the box has its size and trigger flag before
        // the eater goes live.
        o->SetActive(false);
        auto* box = o->AddComponent<p2::BoxCollider2D>();
        box->size = Vec2(2, 1);
        box->isTrigger = true;
        eater = o->AddComponent<DropletEater>();
        o->SetActive(true);
    }
    GameObject* Drop(Vec3 at) { return engine::pool::Spawn(droplet, at, engine::Quat(1, 0, 0, 0)); }
    DropletEater* eater = nullptr;
};

TEST_F(DropletEaterTest, DropletsThatEnterAreGoneOtherBodiesPass) {
    for (float x : {-0.5f, 0.0f, 0.5f}) Drop(Vec3(x, 2, 0));
    // Inside the eater's box, which reaches from -1 to 1 in x: the ball passes through the same
    // trigger as the three droplets, so only what it is can spare it. The droplet at x = 3 misses
    // the box.
    GameObject* ball = Object("Ball", Vec3(0.8f, 2, 0));
    ball->AddComponent<p2::Rigidbody2D>();
    ball->AddComponent<p2::CircleCollider2D>()->SetRadius(0.1f);
    GameObject* beside = Drop(Vec3(3, 2, 0));
    TickSeconds(1.5f);
    EXPECT_EQ(eater->eaten, 3);
    ASSERT_EQ(Droplets().size(), 1u);
    EXPECT_EQ(Droplets()[0], beside);
    EXPECT_FALSE(ball->IsDestroyed());
    EXPECT_LT(ball->transform().Position().y, -1.0f) << "it fell through";
}

TEST_F(DropletEaterTest, AnEatenDropletNeverReturnsToThePool) {
    // Gates remember identities: a copy handed out again would pass them unmultiplied.
    const int copies = engine::pool::CopyCount(droplet), free = engine::pool::FreeCount(droplet);
    for (float x : {-0.5f, 0.0f, 0.5f}) Drop(Vec3(x, 2, 0));
    TickSeconds(1.0f);
    ASSERT_EQ(eater->eaten, 3);
    // Both counts fall by three: the copies left the free list when spawned and were then
    // destroyed. Had they gone back to the pool, both counts would be as they were before.
    EXPECT_EQ(engine::pool::CopyCount(droplet), copies - 3);
    EXPECT_EQ(engine::pool::FreeCount(droplet), free - 3);
}

TEST_F(DropletEaterTest, EachDropletTakesItsOwnSizeWhenSpawned) {
    // The real template: radius 0.1 m, scaled by 0.8 to 1.2 on every spawn.
    std::vector<float> radii;
    for (int i = 0; i < 50; ++i) {
        // Set 0.3 m apart, more than the widest droplet's 0.24 m, so neighbours do not touch.
        GameObject* d = Drop(Vec3(0.3f * static_cast<float>(i), 20, 0));
        radii.push_back(d->GetComponent<p2::CircleCollider2D>()->radius);
        const p2::AABB box = d->GetComponent<p2::CircleCollider2D>()->bounds();
        EXPECT_NEAR(box.upper.x - box.lower.x, 2 * radii.back(), 0.02f) << "the shape has it too";
    }
    const auto [lo, hi] = std::minmax_element(radii.begin(), radii.end());
    EXPECT_GE(*lo, 0.08f - 1e-5f);
    EXPECT_LE(*hi, 0.12f + 1e-5f);
    EXPECT_GT(*hi - *lo, 0.02f) << "sizes spread";
    // A copy the pool hands out again is sized afresh.
    GameObject* again = Droplets().front();
    const float before = again->GetComponent<p2::CircleCollider2D>()->radius;
    bool changed = false;
    // A new draw may land on the old radius, so several tries are allowed and the first change
    // ends the loop.
    for (int i = 0; i < 5 && !changed; ++i) {
        again->SetActive(false);
        again->SetActive(true);
        changed = again->GetComponent<p2::CircleCollider2D>()->radius != before;
    }
    EXPECT_TRUE(changed);
}

class GateShutterTest : public PlayTest {
  protected:
    GateShutterTest() {
        // The shutter sits on the slot and switches its child, so closing the gate does not switch
        // off the component that has to open it again.
        gate->transform().SetParent(&slot->transform(), false);
        shutter = slot->AddComponent<GateShutter>();
        shutter->Gate = gate;
        shutter->OpenSeconds = 2;
        shutter->ClosedSeconds = 1;
    }
    GameObject* slot = Object("Slot", Vec3(0, 2, 0));
    GameObject* gate = Object("Gate");
    GateShutter* shutter = nullptr;
};

TEST_F(GateShutterTest, OpensAndClosesOnItsClockFromItsPhase) {
    // The cycle is 2 s open and 1 s closed, entered at 1.5 s, so the gate switches at 0.5, 1.5 and
    // 3.5 s. Each case lies a quarter second to one side of a switch, where a frame of rounding
    // cannot change the answer.
    shutter->Phase = 1.5f;  // half a second of the open time left
    struct Case {
        float seconds;
        bool open;
    };
    float at = 0;
    for (const Case c : {Case{0.25f, true}, Case{0.75f, false}, Case{1.25f, false},
                         Case{1.75f, true}, Case{3.25f, true}, Case{3.75f, false}}) {
        SCOPED_TRACE(c.seconds);
        TickSeconds(c.seconds - at);
        at = c.seconds;
        EXPECT_EQ(gate->activeSelf(), c.open);
        EXPECT_EQ(shutter->IsOpen(), c.open);
    }
}

TEST_F(GateShutterTest, APauseHoldsTheGateAsItIs) {
    TickSeconds(2.5f);
    ASSERT_FALSE(gate->activeSelf());
    engine::Time::SetTimeScale(0);
    // Without the hold, the clock would reach 7.5 s, which is 1.5 s into a cycle and open, so a
    // shutter that ignored the pause would show here.
    TickSeconds(5);
    EXPECT_FALSE(gate->activeSelf());
    engine::Time::SetTimeScale(1);
    TickSeconds(1);
    EXPECT_TRUE(gate->activeSelf());
}

TEST_F(PlayTest, ASecondSpoutTakesOverItsDelayAfterTheMatchStarts) {
    // The pour changes side: the left spout starts with the match, the right one its
    // delay later, counted in game time (a pause holds it).
    auto* game = Object("Game")->AddComponent<GameManager>();
    FluidEmitter* left = Spout(5, 0.1f, Vec3(-1, 7, 0), 0, false);
    FluidEmitter* right = Spout(5, 0.1f, Vec3(1, 7, 0), 0, false);
    auto wire = [&](FluidEmitter* spout, float delay) {
        auto* start = spout->gameObject().AddComponent<EmitOnMatchStart>();
        start->Emitter = spout;
        start->GameManager = game;
        start->Delay = delay;
    };
    wire(left, 0);
    wire(right, 2);
    // Half a second before the match, which must not count towards the delay: the right spout
    // would then already be pouring at the 0.9 s check below.
    Tick(30);
    EXPECT_FALSE(left->StartEmit) << "nothing pours before the match";
    game->StartMatch();
    Tick();
    EXPECT_TRUE(left->StartEmit);
    TickSeconds(1);
    engine::Time::SetTimeScale(0);
    TickSeconds(3);
    EXPECT_FALSE(right->StartEmit) << "the pause holds its wait";
    engine::Time::SetTimeScale(1);
    // One frame, 1 s and 0.9 s make about 1.92 s of game time since the start, just short of the
    // delay of 2. The next 0.2 s passes it.
    TickSeconds(0.9f);
    EXPECT_FALSE(right->StartEmit);
    TickSeconds(0.2f);
    EXPECT_TRUE(right->StartEmit);
}

}  // namespace
}  // namespace play_test
