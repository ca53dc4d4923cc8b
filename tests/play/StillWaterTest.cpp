// The water that settles in a glass stops being bodies and stays counted; the bar's break
// lets it fall as droplets again. Poured with the real droplet template into a container
// standing on its bar.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <unordered_set>
#include <vector>

#include "app/play/StillWater.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

class StillWaterTest : public PlayTest {
  protected:
    /// Pours 60 droplets into a glass whose target is 60 until its bar breaks; the still
    /// water it held then.
    int PourUntilTheBreak(Stage& s, StillWater*& water) {
        Spout(60, 0.04f, Vec3(0.3f, 2.5f, 0));
        std::weak_ptr<engine::Component> counter = s.counter->weak_from_this();
        int heldAtBreak = 0;
        for (int frame = 0; frame < 60 * 6 && !counter.expired(); ++frame) {
            if (!water) water = s.counter->Water();
            if (water) heldAtBreak = water->Held();
            Tick();
        }
        EXPECT_TRUE(counter.expired()) << "the bar never broke";
        return heldAtBreak;
    }
    int FallenBelow(float y) const {
        int fallen = 0;
        for (GameObject* o : Droplets())
            if (o->transform().Position().y < y) ++fallen;
        return fallen;
    }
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

TEST_F(StillWaterTest, AFirstStageBreakPoursTheStillWaterOutAsDropletsOverSeveralSteps) {
    // Its bar is not the level's end: the water pours on into the stage below.
    Stage s = Container(0, 60, false, LevelRoot(std::nullopt));
    StillWater* water = nullptr;
    const int heldAtBreak = PourUntilTheBreak(s, water);
    ASSERT_GE(heldAtBreak, 15) << "the glass held still water when the bar broke";
    // A few droplets of the glass's water become bodies a step, the rest sinking after
    // them, never the whole volume at once.
    int steps = 0, mostInOneStep = 0, bodies = Bodies();
    while (water->Pouring() && steps < 240) {
        Tick();
        ++steps;
        const int now = Bodies();
        mostInOneStep = std::max(mostInOneStep, now - bodies);
        bodies = now;
        EXPECT_EQ(now, 60 - water->Held()) << "every droplet is still water or a body";
    }
    EXPECT_FALSE(water->Pouring()) << "the water never finished pouring out";
    EXPECT_GE(steps, 10) << "the water became bodies in " << steps << " steps";
    EXPECT_LT(mostInOneStep, heldAtBreak / 4);
    EXPECT_EQ(Bodies(), 60) << "every droplet is a body again";
    TickSeconds(1.0f);
    EXPECT_EQ(FallenBelow(-1.5f), 60) << "with the bar gone the glass's water falls out";
}

TEST_F(StillWaterTest, TheBrokenGlassPoursOutAsAStreamDensestUnderTheBreak) {
    // The bar bends deepest in its middle, at x = 0: the glass gives way there.
    Stage s = Container(0, 60, false, LevelRoot(std::nullopt));
    StillWater* water = nullptr;
    PourUntilTheBreak(s, water);
    ASSERT_NE(water, nullptr);
    // Each droplet where it leaves the water, in the order they leave.
    std::vector<float> fromBreak;
    int drawnIn = 0, aside = 0;
    std::unordered_set<int> bodies;
    for (GameObject* o : Droplets())
        if (o->GetComponent<p2::Rigidbody2D>()->simulated()) bodies.insert(o->Id());
    for (int steps = 0; water->Pouring() && steps < 240; ++steps) {
        Tick();
        for (GameObject* o : Droplets()) {
            auto* body = o->GetComponent<p2::Rigidbody2D>();
            if (!body->simulated() || !bodies.insert(o->Id()).second) continue;
            const float x = o->transform().Position().x;
            fromBreak.push_back(std::abs(x));
            if (std::abs(x) < 0.3f) continue;
            ++aside;
            drawnIn += body->velocity().x * x < 0;
        }
    }
    ASSERT_GE(fromBreak.size(), 15u) << "the glass held still water when the bar broke";
    // The water over the break leaves first: the first third out is nearer it than the last.
    const std::size_t third = fromBreak.size() / 3;
    auto mean = [](auto begin, auto end) {
        return std::accumulate(begin, end, 0.0f) / static_cast<float>(end - begin);
    };
    const float first = mean(fromBreak.begin(), fromBreak.begin() + third);
    const float last = mean(fromBreak.end() - third, fromBreak.end());
    EXPECT_LT(first, 0.9f * last) << "first third " << first << " m, last " << last << " m";
    // What leaves to the side of the break heads in toward it.
    EXPECT_GE(drawnIn, aside * 4 / 5) << drawnIn << " of " << aside << " drawn toward the break";
}

TEST_F(StillWaterTest, TheLastBreakLetsTheStillWaterFallAwayWhole) {
    Stage s = Container(0, 60, true, LevelRoot(std::nullopt));
    StillWater* water = nullptr;
    const int heldAtBreak = PourUntilTheBreak(s, water);
    ASSERT_GE(heldAtBreak, 15) << "the glass held still water when the bar broke";
    const int bodiesAtBreak = Bodies();
    // Falling as one, as the end panel comes up: no more bodies than at the break.
    TickSeconds(1.0f);
    EXPECT_EQ(Bodies(), bodiesAtBreak);
    EXPECT_GE(FallenBelow(-1.5f), heldAtBreak) << "the still water fell out of the glass";
    // Nothing stays still water for good: bodies again once the fall is over.
    TickSeconds(StillWater::kFallAwaySeconds);
    EXPECT_EQ(water->Held(), 0);
    EXPECT_EQ(Bodies(), 60);
}

}  // namespace
}  // namespace play_test
