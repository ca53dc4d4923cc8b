// A full pour (5000 droplets, several times the game's peak) still makes one instanced
// draw; the median CPU cost of a frame is recorded as test properties for the log.
#include <algorithm>
#include <vector>

#include "tests/rendersys/SceneFixture.h"

namespace rendersys_test {
namespace {

TEST_F(SceneTest, FiveThousandDropletsAreOneInstancedDrawCall) {
    constexpr int kDroplets = 5000;
    auto liquid = gfx::MakeMaterial(render::Hex(0x1D8CF8), "Liquid", gfx::MaterialRole::Liquid);
    for (int i = 0; i < kDroplets; ++i) {
        auto* d = Object("Droplet", {-4.5f + 0.18f * (i % 50), -8.0f + 0.16f * (i / 50), 0})
                      ->AddComponent<gfx::ShapeRenderer>();
        d->shape = gfx::ShapeKind::Circle;
        d->size = {0.44f, 0.44f};
        d->material = liquid;
    }
    Box({0, 8, 0}, {4, 1}, render::Hex(0x33D17A));
    std::vector<double> frameMs, submitMs;
    for (int frame = 0; frame < 15; ++frame) {
        Frame();
        frameMs.push_back(renderSystem->SceneStatistics().recordMs);
        submitMs.push_back(r->Stats().submitMs);
    }
    EXPECT_EQ(r->Stats().instancedDrawCalls, 1);
    EXPECT_EQ(r->Stats().dropletInstances, kDroplets);
    EXPECT_EQ(r->Stats().drawCalls, 4);  // background, box, droplet field, liquid surface
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    RecordProperty("frame_ms_median", std::to_string(median(frameMs)));
    RecordProperty("end_frame_ms_median", std::to_string(median(submitMs)));
}

}  // namespace
}  // namespace rendersys_test
