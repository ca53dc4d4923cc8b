// Liveness tokens: a tween whose target is gone never touches it again.
#include <memory>

#include <gtest/gtest.h>

#include "platform/tween/Tween.h"
#include "tests/tween/Probe.h"

namespace {
using namespace engine::tween;

// Ties tweens to a shared_ptr that stands in for the animated object, then drops it at different
// moments: during play, during the delay and just before a kill. The tween does not keep the
// object alive; once the object has expired, neither Update nor a completing Kill calls the
// getter, the setter or the callback. KillTarget ends a whole group of tweens by the same token,
// and an empty token counts as having no target.
TEST(Target, ExpiryEndsTheTweenQuietly) {
    TweenManager tweens;
    Probe<float> p;
    auto object = std::make_shared<int>(0);
    int completions = 0;
    const TweenHandle h = tweens.To(p.Get(), p.Set(), 1.0f, 1.0f).SetTarget(object).OnComplete([&] {
        ++completions;
    });
    tweens.Update(0.5f);
    const int sets = p.sets;

    // Drops the sole owner, so the token expires between two updates, halfway through the tween.
    object.reset();
    RunFrames(tweens, 4, 0.5f);
    EXPECT_EQ(p.sets, sets);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(Target, ExpiryBeforeTheStartNeverReadsTheValue) {
    TweenManager tweens;
    Probe<float> p;
    auto object = std::make_shared<int>(0);
    const TweenHandle h = tweens.To(p.Get(), p.Set(), 1.0f, 1.0f).SetDelay(0.2f).SetTarget(object);
    tweens.Update(0.1f);
    // Only 0.1 s of the 0.2 s delay has passed, so the start value has not been read yet.
    object.reset();
    tweens.Update(0.5f);
    h.Kill(true);  // even a completing kill leaves a dead target alone
    EXPECT_EQ(p.gets + p.sets, 0);
}

TEST(Target, CompletingKillOfAnExpiredTargetRunsNothing) {
    TweenManager tweens;
    Probe<float> p;
    auto object = std::make_shared<int>(0);
    int completions = 0;
    const TweenHandle h = tweens.To(p.Get(), p.Set(), 1.0f, 1.0f).SetTarget(object).OnComplete([&] {
        ++completions;
    });
    object.reset();
    // No Update runs after the reset, so Kill itself has to notice that the target is gone.
    h.Kill(true);
    EXPECT_EQ(p.gets + p.sets, 0);
    EXPECT_EQ(completions, 0);
}

TEST(Target, KillTargetEndsOnlyThatTargetsTweens) {
    TweenManager tweens;
    auto a = std::make_shared<int>(0);
    auto b = std::make_shared<int>(0);
    Probe<float> pa, pa2, pb, untargeted;
    const TweenHandle ha = tweens.To(pa.Get(), pa.Set(), 1.0f, 1.0f).SetTarget(a);
    // The kind of tween makes no difference: a punch is found by its token just like a To.
    const TweenHandle ha2 = tweens.Punch(pa2.Get(), pa2.Set(), 1.0f, 1.0f, 1, 0.0f).SetTarget(a);
    const TweenHandle hb = tweens.To(pb.Get(), pb.Set(), 1.0f, 1.0f).SetTarget(b);
    // Guards the empty-token call below: if two empty tokens counted as the same target, this
    // tween would die too.
    const TweenHandle hu = tweens.To(untargeted.Get(), untargeted.Set(), 1.0f, 1.0f);

    tweens.KillTarget(a);
    tweens.KillTarget(std::weak_ptr<const void>{});  // no target: touches nothing
    EXPECT_FALSE(ha.IsActive());
    EXPECT_FALSE(ha2.IsActive());
    EXPECT_TRUE(hb.IsActive());
    EXPECT_TRUE(hu.IsActive());
}

TEST(Target, AnEmptyTokenMeansNoTarget) {
    TweenManager tweens;
    Probe<float> p;
    // A default weak_ptr also reports itself expired, so the tween must tell "never set" from
    // "gone"; confusing them would end it before it moved.
    tweens.To(p.Get(), p.Set(), 1.0f, 1.0f).SetTarget(std::weak_ptr<const void>{});
    tweens.Update(1.0f);
    EXPECT_EQ(p.value, 1.0f);
}

}  // namespace
