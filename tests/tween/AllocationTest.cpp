// Once its tweens exist, Update allocates nothing: counted through the global operator new.
#include <cstdlib>
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include "platform/tween/Tween.h"
#include "tests/support/AllocationCounter.h"
#include "tests/tween/Probe.h"

namespace {
using namespace engine::tween;

TEST(Allocation, UpdateAllocatesNothingWhileTweensRunEndAndExpire) {
    TweenManager tweens;
    Probe<float> volume;
    Probe<glm::vec3> scale{.value = glm::vec3(1)};
    Probe<glm::vec3> pulse{.value = glm::vec3(1)};
    auto object = std::make_shared<int>(0);
    int completions = 0;

    tweens.Punch(pulse.Get(), pulse.Set(), glm::vec3(0.2f), 2.5f, 1, 0.0f).SetLoops(-1);
    tweens.To(scale.Get(), scale.Set(), glm::vec3(2), 0.5f).SetTarget(object);
    const TweenHandle fade = tweens.To(volume.Get(), volume.Set(), 1.0f, 0.3f).SetDelay(0.1f);
    tweens.CreateSequence().Join(fade).OnComplete([&] { ++completions; });
    tweens.To(volume.Get(), volume.Set(), 0.0f, 0.2f).OnComplete([&] { ++completions; });

    {
        // Opened only once the tweens exist, so creating them is not counted. Closing it stops the
        // counting but keeps the total for the check below.
        alloccount::Scope counting;
        // 120 frames of 1/60 s make 2 s, enough for the delayed fade to end at 0.4 s and the other
        // volume tween at 0.2 s.
        for (int frame = 0; frame < 120; ++frame) {
            // About 0.17 s in, well before the 0.5 s scale tween would end by itself.
            if (frame == 10) object.reset();
            tweens.Update(1.0f / 60);
        }
    }
    EXPECT_EQ(alloccount::Count(), 0u);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(tweens.ActiveCount(), 1u);  // the endless pulse
}

// A gate's pulse in a flood: the running punch killed and a new one made per droplet, each
// through std::function getters and setters as the object adapters pass them.
TEST(Allocation, MakingAndKillingTweensAllocatesNothingInAFreshManager) {
    TweenManager tweens;
    Probe<glm::vec3> scale{.value = glm::vec3(1)};
    Probe<float> fade;
    auto object = std::make_shared<int>(0);
    TweenHandle pulse;
    {
        alloccount::Scope counting;
        for (int droplet = 0; droplet < 200; ++droplet) {
            pulse.Kill();
            scale.value = glm::vec3(1);
            pulse =
                tweens.Punch(scale.Get(), scale.Set(), glm::vec3(0.4f, 0.2f, 0.2f), 0.2f, 1, 0.0f)
                    .SetTarget(object);
            if (droplet % 50 == 0) tweens.To(fade.Get(), fade.Set(), 1.0f, 0.1f);
            tweens.Update(1.0f / 60);
        }
    }
    EXPECT_EQ(alloccount::Count(), 0u);
    EXPECT_GT(scale.sets, 0);
    EXPECT_TRUE(pulse.IsActive());
}

}  // namespace
