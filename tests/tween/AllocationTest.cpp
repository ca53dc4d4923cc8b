// Once its tweens exist, Update allocates nothing: counted through the global operator new.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include "platform/tween/Tween.h"
#include "tests/tween/Probe.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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

    counting = true;
    for (int frame = 0; frame < 120; ++frame) {
        if (frame == 10) object.reset();
        tweens.Update(1.0f / 60);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(tweens.ActiveCount(), 1u);  // the endless pulse
}

}  // namespace
