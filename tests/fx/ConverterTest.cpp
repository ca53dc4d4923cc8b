/*
 * Checks the random picks, the two sorts, the angle and side calculations and the global scale of
 * Converter. The random tests compare both the pick and the state of the engine's global generator
 * with a std::mt19937 driven in parallel, so one extra draw or reseed shows up. Where the seed
 * comes from the clock, a test repeats its calls until they fall within one millisecond. The
 * geometry tests place transforms in an engine made anew for each test and compare against
 * distances, angles and scales that can be worked out by hand.
 */
#include "app/fx/Converter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "platform/core/Engine.h"

namespace {

using namespace Telvo::Utils;
using engine::Vec3;

// The part of the system clock below one second, from 0 to 999: a clock at 1234567 ms gives 567.
// The tests use it to predict the seed the array overload takes.
int ClockMillisecond() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count() %
                            1000);
}

// What the global generator holds after being seeded with `seed` and drawing one index.
std::mt19937 SeededAndDrawn(int seed, int count, int* index) {
    std::mt19937 g(static_cast<std::uint32_t>(seed));
    *index = std::uniform_int_distribution<int>(0, count - 1)(g);
    // The state is returned after the draw, so it can be compared directly with the global
    // generator after a single pick.
    return g;
}

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// A component with nothing of its own, so that the sorts can be run on a list of components as
// well as on one of transforms.
struct Marker : engine::Component {};

class ConverterTest : public ::testing::Test {
  protected:
    engine::Transform& At(const char* name, Vec3 position) {
        engine::GameObject* o = engine.CreateGameObject(name);
        o->transform().SetPosition(position);
        return o->transform();
    }
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
};

TEST_F(ConverterTest, RandomElementOfAListDrawsFromTheGlobalGeneratorWithoutReseeding) {
    // An empty list gives the default value of its element type. These calls come before the
    // seeding below, so whatever they do to the generator can't disturb the comparison.
    EXPECT_EQ(Converter::RandomElement(std::vector<int>{}), 0);
    EXPECT_EQ(Converter::RandomElement(std::vector<std::string>{}), "");
    EXPECT_EQ(Converter::RandomElement(std::vector<std::string>{"only"}), "only");

    const std::vector<int> list{10, 20, 30};
    engine::Random::InitState(42);
    // Runs in step with the global generator: same seed, same range and one draw per pick. If a
    // pick drew twice or reseeded, the two would drift apart, and the comparison of their states
    // at the end would show it even if the picks happened to agree.
    std::mt19937 expected(42);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int index = std::uniform_int_distribution<int>(0, 2)(expected);
        const int got = Converter::RandomElement(list);
        ASSERT_EQ(got, list[static_cast<std::size_t>(index)]) << "draw " << i;
        seen.insert(got);
    }
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
    EXPECT_EQ(engine::Random::Generator(), expected);
}

TEST_F(ConverterTest, RandomElementOfAnArrayReseedsWithTheClockMillisecond) {
    const std::array<char, 7> items{'a', 'b', 'c', 'd', 'e', 'f', 'g'};
    // Retry until both calls fall in one millisecond of the clock.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int before = ClockMillisecond();
        const char first = Converter::RandomElement(items);
        const std::mt19937 afterFirst = engine::Random::Generator();
        // Nothing resets the generator between the two calls. The second can give the same pick
        // and the same state only by seeding again with the same millisecond.
        const char second = Converter::RandomElement(items);
        const std::mt19937 afterSecond = engine::Random::Generator();
        // If the millisecond changed along the way, the seeds are unknown and the attempt is
        // thrown away without a failure.
        if (ClockMillisecond() != before) continue;

        EXPECT_EQ(first, second);
        EXPECT_EQ(afterFirst, afterSecond);
        int index = -1;
        EXPECT_EQ(afterFirst, SeededAndDrawn(before, 7, &index));
        EXPECT_EQ(first, items[static_cast<std::size_t>(index)]);
        return;
    }
    FAIL() << "never managed two calls within one millisecond";
}

TEST_F(ConverterTest, RandomElementOfAnEmptyArrayGivesTheEmptyValueAndStillReseeds) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Clock seeds lie between 0 and 999, so a generator left at 12345 can't be mistaken for
        // one that was reseeded.
        engine::Random::InitState(12345);
        const int before = ClockMillisecond();
        const std::string got = Converter::RandomElement(std::span<const std::string>());
        if (ClockMillisecond() != before) continue;
        EXPECT_EQ(got, "");
        // The expected generator is freshly seeded and hasn't drawn, so an empty array must reseed
        // without using up a number.
        EXPECT_EQ(engine::Random::Generator(), std::mt19937(static_cast<std::uint32_t>(before)));
        return;
    }
    FAIL() << "never managed a call within one millisecond";
}

TEST_F(ConverterTest, SortListToClosestDistanceOrdersNearestFirst) {
    engine::Transform& reference = At("Reference", {1, 1, 1});
    engine::Transform& a = At("A", {1, 1, 6});   // 5 away
    engine::Transform& b = At("B", {2, 1, 1});   // 1 away
    engine::Transform& c = At("C", {1, -2, 1});  // 3 away

    std::vector<engine::Transform*> transforms{&a, &b, &c};
    // The list is sorted in place and its first entry returned. With distances 5, 1 and 3 the
    // order a, b, c becomes b, c, a.
    EXPECT_EQ(Converter::SortListToClosestDistance(transforms, reference), &b);
    EXPECT_EQ(transforms, (std::vector<engine::Transform*>{&b, &c, &a}));

    std::vector<Marker*> markers{a.gameObject().AddComponent<Marker>(),
                                 b.gameObject().AddComponent<Marker>(),
                                 c.gameObject().AddComponent<Marker>()};
    // Keeps the order from before the sort, because the list itself is rearranged and could no
    // longer say which marker was which.
    const std::vector<Marker*> original = markers;
    EXPECT_EQ(Converter::SortListToClosestDistance(markers, reference), &b);
    EXPECT_EQ(markers, (std::vector<Marker*>{original[1], original[2], original[0]}));

    std::vector<engine::Transform*> none;
    // With nothing to sort there is no nearest entry, so the result is null.
    EXPECT_EQ(Converter::SortListToClosestDistance(none, reference), nullptr);
    EXPECT_TRUE(none.empty());
}

TEST_F(ConverterTest, SortListToClosestAngleOrdersMostStraightAheadFirst) {
    engine::Transform& reference = At("Reference", {0, 0, 0});
    reference.SetEulerAngles({0, 90, 0});  // facing +x
    engine::Transform& behind = At("Behind", {-1, 0, 0});
    engine::Transform& side = At("Side", {0, 0, 5});
    // About 3 degrees off the forward axis, since 0.5 / 10 is the tangent, against 90 for the side
    // and 180 for behind. It is also the farthest of the three, so a sort by distance would leave
    // the list as it is instead of reversing it.
    engine::Transform& ahead = At("Ahead", {10, 0, 0.5f});
    std::vector<Marker*> markers{behind.gameObject().AddComponent<Marker>(),
                                 side.gameObject().AddComponent<Marker>(),
                                 ahead.gameObject().AddComponent<Marker>()};
    const std::vector<Marker*> original = markers;
    EXPECT_EQ(Converter::SortListToClosestAngle(markers, reference), &ahead);
    EXPECT_EQ(markers, (std::vector<Marker*>{original[2], original[1], original[0]}));
    std::vector<Marker*> none;
    EXPECT_EQ(Converter::SortListToClosestAngle(none, reference), nullptr);
}

TEST_F(ConverterTest, CalculateAngleIsMeasuredFromTheForwardAxis) {
    // Placed away from the origin so that the angle has to be measured from the transform's own
    // position. For the point (2, 3, 3) the offset is (1, 1, 0), halfway between forward and up,
    // hence 45 degrees.
    engine::Transform& t = At("T", {1, 2, 3});
    t.SetEulerAngles({0, 90, 0});  // facing +x
    const struct {
        Vec3 point;
        float degrees;
    } cases[] = {
        {{5, 2, 3}, 0},                     // straight ahead
        {{-5, 2, 3}, 180},                  // straight behind
        {{1, 2, 8}, 90},                    // to the side
        {{1, 9, 3}, 90},                    // above
        {{2, 3, 3}, 45},   {{1, 2, 3}, 0},  // its own position: no direction
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Converter::CalculateAngle(t, c.point), c.degrees, 1e-3f)
            << c.point.x << "," << c.point.y << "," << c.point.z;
}

// The expected values follow the sign of the cross product of fwd and target, taken along up. For
// (1, 0, 1) the cross product is (0, 1, 0), which gives 1, and for (-1, 0, 1) it gives -1. For (0,
// 5, 1) it is (-5, 0, 0), which has no part along up, so the side is 0.
TEST_F(ConverterTest, AngleDirTellsTheSideOfTheForwardDirection) {
    const Vec3 fwd{0, 0, 1}, up{0, 1, 0};
    const struct {
        Vec3 target;
        float side;
    } cases[] = {
        {{0, 0, 3}, 0},      // parallel
        {{0, 0, -2}, 0},     // antiparallel
        {{1, 0, 1}, 1},      // one side ...
        {{-1, 0, 1}, -1},    // ... and its mirror image across fwd
        {{0, 5, 1}, 0},      // straight up: no side
        {{1e-6f, 0, 1}, 1},  // no tolerance
    };
    for (const auto& c : cases)
        EXPECT_EQ(Converter::AngleDir(fwd, c.target, up), c.side)
            << c.target.x << "," << c.target.y;
}

TEST_F(ConverterTest, SetGlobalScaleDividesOutTheParentsScale) {
    engine::Transform& parent = At("Parent", {0, 0, 0});
    engine::Transform& child = At("Child", {0, 0, 0});
    child.SetParent(&parent);
    // A leftover scale that must be replaced: if it were multiplied in, the results below would be
    // seven times too large.
    child.SetLocalScale({7, 7, 7});

    parent.SetLocalScale({2, 2, 2});
    Converter::SetGlobalScale(child, {1, 1, 1});
    ExpectNear(child.LocalScale(), {0.5f, 0.5f, 0.5f});

    parent.SetLocalScale({2, 4, 0.5f});
    // Each axis is divided on its own: 1 / 2, 2 / 4 and 3 / 0.5 give 0.5, 0.5 and 6. Multiplying
    // back by the parent's scale returns the requested 1, 2 and 3, which the last check reads from
    // the child.
    Converter::SetGlobalScale(child, {1, 2, 3});
    ExpectNear(child.LocalScale(), {0.5f, 0.5f, 6});
    ExpectNear(child.LossyScale(), {1, 2, 3});
}

}  // namespace
