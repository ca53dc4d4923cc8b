// Gates: one multiplication per object and gate, clones left alone by their own gate.
#include <algorithm>
#include <cmath>

#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

// Drops droplets and other bodies through gates and counts what comes out. Three tallies are
// compared: active droplets in the scene, identities in a gate's TriggeredID, and splats taken
// from the pool. A gate records both the object that enters and the clones it makes, so a repeat
// pass adds nothing, while another gate with its own set multiplies them all again. The fixture
// sets up the droplet template and the splat service first, because the spawning and counting
// helpers read both. The later tests follow the label's pulse and the Cloned announcements.
class MultiplierTest : public PlayTest {
  protected:
    MultiplierTest() {
        Spout(0, 0.1f, Vec3(0, 7, 0), 0, false);  // publishes the droplet template
        Particles();
    }

    GameObject* Drop(Vec3 at) { return engine::pool::Spawn(droplet, at, engine::Quat(1, 0, 0, 0)); }
    /// Puts every droplet back above `y` at rest, spread out, to fall again.
    void LiftDroplets(float y) {
        int i = 0;
        for (GameObject* d : Droplets()) {
            // Five columns from x = -1 to 1, all within a gate's 3 m width; a sixth droplet would
            // share the first column.
            d->transform().SetPosition(Vec3(-1.0f + 0.5f * static_cast<float>(i++ % 5), y, 0));
            // Moving a body leaves its speed as it was, so without this the droplets would go on
            // at the speed of their last fall.
            d->GetComponent<p2::Rigidbody2D>()->SetVelocity(Vec2(0));
        }
    }
    /// Splats handed out by the pool so far.
    int Splats() const {
        // Worked out from the copies missing from the preloaded stock, so differences count splats
        // only while none return and the stock does not run out.
        return ParticleManager::kPreloadedSplats -
               engine::pool::FreeCount(ParticleManager::singleton->splat);
    }
};

TEST_F(MultiplierTest, AnEnteringObjectLeavesWithFactorMinusOneClones) {
    struct Case {
        int factor;
        const char* label;
        std::size_t objects;  // after one droplet went through
    };
    for (const Case& c : {Case{3, "3x", 3}, Case{2, "2x", 2}, Case{1, "1x", 1}, Case{0, "0x", 1}}) {
        SCOPED_TRACE(c.factor);
        // Each case starts with no active droplets, so the count afterwards belongs to this gate
        // alone.
        for (GameObject* d : Droplets()) d->SetActive(false);  // back to the pool
        const int splatsBefore = Splats();
        // The gates stay in the scene, so each case gets its own place, 10 m from the next and
        // well beyond the 3 m width: x = 30, 20, 10 and 0.
        Multiplier* gate = Gate(c.factor, Vec3(10.0f * static_cast<float>(c.factor), 0, 0));
        EXPECT_EQ(gate->tmp->text, c.label);
        Drop(gate->transform().Position() + Vec3(0, 2, 0));
        Tick(60);
        EXPECT_EQ(Droplets().size(), c.objects);
        // The entering droplet and its clones: 1 + 2 for 3x. Factors 1 and 0 make no clones, yet
        // the droplet survives, is recorded and still gets its one splat.
        EXPECT_EQ(gate->TriggeredID.size(), c.objects);
        EXPECT_EQ(Splats() - splatsBefore, 1);
    }
}

TEST_F(MultiplierTest, ClonesStartWhereTheEnteringDropletIs) {
    Multiplier* gate = Gate(3, Vec3(0, 0, 0));
    GameObject* first = Drop(Vec3(0.3f, 1.0f, 0));
    // Stops in the very frame the gate reacts, before the clones and the first droplet can push
    // each other apart.
    for (int i = 0; i < 60 && gate->TriggeredID.empty(); ++i) Tick();
    ASSERT_EQ(Droplets().size(), 3u);
    for (GameObject* d : Droplets()) {
        if (d == first) continue;
        EXPECT_NEAR(d->transform().Position().x, first->transform().Position().x, 1e-4);
        EXPECT_NEAR(d->transform().Position().y, first->transform().Position().y, 1e-4);
        EXPECT_TRUE(gate->TriggeredID.contains(d->Id()));
    }
}

TEST_F(MultiplierTest, NoObjectIsMultipliedTwiceByOneGateButAgainByAnother) {
    Multiplier* upper = Gate(2, Vec3(0, 4, 0));
    Multiplier* lower = Gate(2, Vec3(0, -4, 0));
    Drop(Vec3(0, 6, 0));
    Tick(120);  // through both gates
    EXPECT_EQ(Droplets().size(), 4u);
    EXPECT_EQ(upper->TriggeredID.size(), 2u);
    // The upper gate turns one droplet into two. Both enter the lower one, which records them and
    // a clone of each: 2 + 2 = 4.
    EXPECT_EQ(lower->TriggeredID.size(), 4u);
    const int splats = Splats();
    // Below the upper gate and above the lower one, whose top is at -3.5, so only the lower gate
    // is crossed again.
    LiftDroplets(-2);  // all four fall through the lower gate again
    Tick(60);
    EXPECT_EQ(Droplets().size(), 4u);
    EXPECT_EQ(lower->TriggeredID.size(), 4u);
    EXPECT_EQ(Splats(), splats);
}

TEST_F(MultiplierTest, AnyColliderCountsAndItsClonesAreDropletsInItsPose) {
    Multiplier* gate = Gate(2, Vec3(0, 0, 0));
    GameObject* crate = Object("Crate", Vec3(0, 1.5f, 0));
    crate->SetActive(false);
    crate->transform().SetEulerAngles(Vec3(0, 0, 30));
    // Keeps the crate at its 30 degrees as it falls, so its pose can still be compared after the
    // gate.
    crate->AddComponent<p2::Rigidbody2D>()->fixedRotation = true;
    crate->AddComponent<p2::BoxCollider2D>()->size = Vec2(0.3f, 0.3f);
    crate->SetActive(true);
    for (int i = 0; i < 60 && gate->TriggeredID.empty(); ++i) Tick();
    const auto clones = Droplets();
    ASSERT_EQ(clones.size(), 1u);
    const engine::Quat r = clones[0]->transform().Rotation();
    const engine::Quat expected = crate->transform().Rotation();
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::fabs(glm::dot(r, expected)), 1.0f, 1e-4);
    EXPECT_NE(clones[0]->GetComponent<p2::CircleCollider2D>(), nullptr);
}

TEST_F(MultiplierTest, APulseRestartsFromRestInsteadOfStacking) {
    Multiplier* gate = Gate(2, Vec3(0, 0, 0));
    engine::Transform& label = gate->tmp->transform();
    gate->Pulse();
    // A copy of the handle, because the second Pulse() puts a new one in the gate and the old
    // tween must be seen to have ended.
    const engine::tween::TweenHandle first = gate->pulseTween;
    Tick(4);
    EXPECT_GT(label.LocalScale().x, 1.1f);
    gate->Pulse();
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(label.LocalScale(), Vec3(1));
    float peak = 0;
    for (int i = 0; i < 20; ++i) {
        Tick();
        peak = std::max(peak, label.LocalScale().x);
    }
    // The label was already above 1.1 at the restart, so a punch of 0.4 stacked on that would peak
    // beyond 1.5.
    EXPECT_NEAR(peak, 1.4f, 0.02f);  // one punch of 0.4, not two stacked
    EXPECT_EQ(label.LocalScale(), Vec3(1));
    EXPECT_FALSE(gate->pulseTween.IsActive());
}

TEST_F(MultiplierTest, EveryMultiplicationPulsesTheLabel) {
    Multiplier* gate = Gate(2, Vec3(0, 0, 0));
    Drop(Vec3(-0.5f, 1.0f, 0));
    // Starts higher than the other, so the two enter in different frames. Two entries in one frame
    // would look like a single pulse to the loop below, which compares handles once a frame.
    Drop(Vec3(0.5f, 1.3f, 0));
    std::vector<engine::tween::TweenHandle> pulses;
    for (int i = 0; i < 60; ++i) {
        Tick();
        if (pulses.empty() || !(pulses.back() == gate->pulseTween)) {
            if (gate->pulseTween.IsActive()) pulses.push_back(gate->pulseTween);
        }
    }
    EXPECT_EQ(pulses.size(), 2u);
}

TEST_F(MultiplierTest, AnnouncesEachCloneItMakesOnce) {
    Multiplier* gate = Gate(3, Vec3(0, 0, 0));
    Multiplier* other = Gate(2, Vec3(20, 0, 0));  // its droplets never reach this gate
    std::vector<GameObject*> announced;
    const engine::Connection heard =
        gate->Cloned().Subscribe([&](const Multiplier& from, GameObject& clone) {
            EXPECT_EQ(&from, gate);
            EXPECT_TRUE(clone.activeInHierarchy()) << "announced once placed";
            announced.push_back(&clone);
        });
    int otherClones = 0;
    const engine::Connection heardOther =
        other->Cloned().Subscribe([&](const Multiplier&, GameObject&) { ++otherClones; });
    GameObject* first = Drop(Vec3(-0.5f, 1.0f, 0));
    GameObject* second = Drop(Vec3(0.5f, 1.3f, 0));
    Tick(60);
    ASSERT_EQ(Droplets().size(), 6u);
    ASSERT_EQ(announced.size(), 4u) << "two droplets in, two clones each";
    for (GameObject* clone : announced) {
        EXPECT_NE(clone, first);
        EXPECT_NE(clone, second);
        EXPECT_TRUE(gate->TriggeredID.contains(clone->Id()));
        // Exactly one appearance in the list: the total of four alone would also fit one clone
        // announced twice and another left out.
        EXPECT_EQ(std::count(announced.begin(), announced.end(), clone), 1);
    }
    EXPECT_EQ(otherClones, 0);
}

}  // namespace
}  // namespace play_test
