// A pour through a gate into a container, as a level runs it: droplets from a preloaded
// pool, each first entry splatting, cloning and pulsing the gate's label, the clones
// falling on, the pile settling. Once the level's first frame has started everything, the
// pour and the settled frames after it reach the heap on no thread.
#include <string>

#include "tests/play/PlayFixture.h"
#include "tests/support/AllocationCounter.h"

namespace play_test {
namespace {

constexpr int kPoured = 80;  // past the 50 splats preloaded: later ones replay the oldest
constexpr int kSettledFrames = 120;

class GatePour : public PlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(GatePour, ReachesTheHeapInNoFrameOnceStarted) {
    const int factor = GetParam();
    // The match and its container first: they wire the level's services.
    Container(0.0f, 100000, true, LevelRoot(std::nullopt));
    Multiplier* gate = Gate(factor, Vec3(0, 3, 0), Vec2(3, 0.5f));
    FluidEmitter* spout = Spout(kPoured, 1.0f / 30, Vec3(0, 5, 0));
    const int copies = engine::pool::CopyCount(droplet);
    Tick();  // the first frame: starts, the emitter's routine

    std::size_t pour = 0, settled = 0;
    int frames = 0;
    {
        alloccount::AllThreadsScope counting;
        for (; !spout->Finished() && frames < 60 * 20; ++frames) Tick();
        Tick(60);  // the last droplets reach the gate and its clones fall
        pour = counting.Count();
        Tick(kSettledFrames);
        settled = counting.Count() - pour;
    }
    ASSERT_TRUE(spout->Finished()) << "the spout poured for " << frames << " frames";
    EXPECT_EQ(gate->TriggeredID.size(), static_cast<std::size_t>(kPoured * factor))
        << "every droplet went through the gate";
    EXPECT_EQ(engine::pool::CopyCount(droplet), copies) << "the pool made copies mid-pour";
    // Droplets settling into the glass's still water are switched off mid-pile: the world
    // looks through their contacts in room it made ahead.
    EXPECT_EQ(pour, 0u) << "heap allocations in the pour's frames (" << frames << ")";
    EXPECT_EQ(settled, 0u) << "heap allocations in the settled frames";
}

INSTANTIATE_TEST_SUITE_P(Factors, GatePour, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "x";
                         });

}  // namespace
}  // namespace play_test
