// The water that settles in a glass stops being bodies and stays counted; the bar's break
// lets it fall as droplets again. Poured with the real droplet template into a container
// standing on its bar.
#include <memory>

#include "app/play/StillWater.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

class StillWaterTest : public PlayTest {
  protected:
    /// Droplets whose bodies the world steps.
    int Bodies() const {
        int n = 0;
        for (GameObject* o : Droplets())
            if (o->GetComponent<p2::Rigidbody2D>()->simulated()) ++n;
        return n;
    }
};

TEST_F(StillWaterTest, SettledDropletsJoinTheStillWaterAndStayCounted) {
    Stage s = Container(0, 1000, true, LevelRoot(std::nullopt));
    Spout(80, 0.03f, Vec3(0.3f, 2.5f, 0));
    TickSeconds(80 * 0.03f + 2.5f);
    StillWater* water = s.counter->Water();
    ASSERT_NE(water, nullptr);
    EXPECT_GE(water->Held(), 70) << "the droplets at rest in the glass are its still water";
    EXPECT_EQ(Bodies(), 80 - water->Held()) << "none of the still water is a body";
    // Every droplet poured is in the glass, the still water too: the count is all of them.
    EXPECT_EQ(s.counter->count, 80);
    EXPECT_EQ(s.label->text, "80/1000");
    // The water has one flat top: no still droplet stands a diameter above it.
    for (GameObject* o : Droplets()) {
        if (o->GetComponent<p2::Rigidbody2D>()->simulated()) continue;
        EXPECT_LE(o->transform().Position().y, water->Surface() + 0.2f);
    }
}

TEST_F(StillWaterTest, TheBreakReleasesTheStillWaterAsDropletsThatFall) {
    Stage s = Container(0, 60, true, LevelRoot(std::nullopt));
    Spout(60, 0.04f, Vec3(0.3f, 2.5f, 0));
    StillWater* water = nullptr;
    std::weak_ptr<engine::Component> counter = s.counter->weak_from_this();
    int heldAtBreak = 0;
    for (int frame = 0; frame < 60 * 6 && !counter.expired(); ++frame) {
        if (!water) water = s.counter->Water();
        if (water) heldAtBreak = water->Held();
        Tick();
    }
    ASSERT_TRUE(counter.expired()) << "the bar never broke";
    EXPECT_GE(heldAtBreak, 15) << "the glass held still water when the bar broke";
    EXPECT_EQ(water->Held(), 0);
    EXPECT_EQ(Bodies(), 60) << "every droplet is a body again";
    TickSeconds(1.0f);
    int fallen = 0;
    for (GameObject* o : Droplets())
        if (o->transform().Position().y < -1.5f) ++fallen;
    EXPECT_EQ(fallen, 60) << "with the bar gone the glass's water falls out";
}

}  // namespace
}  // namespace play_test
