// Once a level runs, a step must not allocate: a stream of droplets falls through a gate
// into a container on a bending bar, recycled to the spout, with events read each step.
// Counts operator new on this thread (Box2D's own pools use malloc and are not seen).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "tests/physics2d/Scene2D.h"
#include "tests/support/AllocationCounter.h"

namespace engine::physics2d::test {
namespace {

TEST(Allocation, SteppingALiveLevelAllocatesNothing) {
    World w;
    const BodyId level = w.CreateBody({});
    std::vector<glm::vec2> bar = {
        {-3.0f, 0.0f}, {-1.5f, 0.0f}, {0.0f, 0.0f}, {1.5f, 0.0f}, {3.0f, 0.0f}};
    const ShapeId barShape = w.CreateEdgeChain(level, {}, bar);
    const std::vector<glm::vec2> walls[] = {{{-3.0f, 0.0f}, {-3.0f, 4.0f}},
                                            {{3.0f, 0.0f}, {3.0f, 4.0f}}};
    for (const auto& wall : walls) w.CreateEdgeChain(level, {}, wall);
    const ShapeId counter = w.CreateBox(level, {.isSensor = true},
                                        {.halfExtents = {3.0f, 1.5f}, .center = {0.0f, 1.5f}});
    const ShapeId gate = w.CreateBox(level, {.isSensor = true},
                                     {.halfExtents = {1.0f, 0.5f}, .center = {0.0f, 6.0f}});
    std::vector<BodyId> drops;
    for (int i = 0; i < 150; ++i) {
        drops.push_back(AddDroplet(w, {-1.0f + 0.02f * (i % 100), 8.0f + 0.5f * i}, 0.2f));
    }
    TriggerTally counted;
    long gateEnters = 0, begins = 0;
    std::size_t next = 0;
    auto frame = [&](int f) {
        const float weight = 0.5f + 0.5f * std::sin(0.05f * static_cast<float>(f));
        bar[1].y = bar[3].y = -0.3f * weight;
        bar[2].y = -0.5f * weight;
        w.SetEdgePoints(barShape, bar);
        w.Advance(kDt, [&] {
            counted.Add(w, counter);
            for (const TriggerEvent& e : w.TriggerEvents()) gateEnters += e.sensor == gate;
            begins += static_cast<long>(w.CollisionEvents().size());
        });
        // Recycle two droplets a frame from the container back to the spout.
        for (int k = 0; k < 2; ++k, next = (next + 1) % drops.size()) {
            if (w.GetPosition(drops[next]).y < 3.0f) {
                w.SetTransform(drops[next], {-0.5f + 0.01f * static_cast<float>(f % 100), 9.0f},
                               0.0f);
                w.SetLinearVelocity(drops[next], {0.0f, -2.0f});
            }
        }
    };
    for (int f = 0; f < 1200; ++f) frame(f);
    {
        alloccount::Scope counting;
        for (int f = 1200; f < 1500; ++f) frame(f);
    }
    EXPECT_EQ(alloccount::Count(), 0u);
    EXPECT_GT(gateEnters, 100);  // the scene really ran
    EXPECT_GT(begins, 100);
    EXPECT_GT(counted.Inside(), 10);
}

}  // namespace
}  // namespace engine::physics2d::test
