// Handles stay safe to use after their tween ended, was recycled or the manager was reset.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/tween/ObjectTweens.h"
#include "platform/tween/Tween.h"
#include "tests/tween/Probe.h"

namespace {
using namespace engine::tween;

// Every operation a game might call on a kept handle.
void Poke(TweenHandle h) {
    // Each setter must accept a dead handle and return something the next call can chain on. The
    // FAIL callback is a trap: if it ever attached to a live tween, that tween's completion would
    // fail the test.
    h.SetDelay(1.0f).SetLoops(-1).SetEase(Ease::OutBack).OnComplete([] { FAIL(); });
    h.Kill();
    // This kill follows another one, so a repeated kill on the same handle has to be harmless too.
    h.Kill(true);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_EQ(h.Elapsed(), 0.0f);
}

TEST(Handle, NoneDoesNothing) {
    Poke(TweenHandle{});
    // The sequence is const, yet Join, Append, OnComplete and Kill are all called on it: the
    // handle itself does not change.
    const Sequence none;
    none.Join(TweenHandle{}).Append(TweenHandle{}).OnComplete([] { FAIL(); });
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
}

TEST(Handle, AfterTheTweenEndedAndItsSlotWasReusedItLeavesTheNewTweenAlone) {
    TweenManager tweens;
    Probe<float> old, fresh;
    const TweenHandle done = tweens.To(old.Get(), old.Set(), 1.0f, 0.1f);
    // One step as long as the tween's duration ends it, which frees its slot before the next tween
    // is made.
    tweens.Update(0.1f);
    ASSERT_FALSE(done.IsActive());

    int completions = 0;
    const TweenHandle next =
        tweens.To(fresh.Get(), fresh.Set(), 1.0f, 1.0f).OnComplete([&] { ++completions; });
    EXPECT_NE(next, done);
    Poke(done);
    EXPECT_TRUE(next.IsActive());
    // This step is exactly the new tween's duration. Had Poke's one-second delay, endless loop or
    // kill got through, the value would not reach 1 with one completion.
    tweens.Update(1.0f);
    EXPECT_EQ(fresh.value, 1.0f);
    EXPECT_EQ(completions, 1);  // its completion was not replaced through the old handle
}

TEST(Handle, AfterResetOldHandlesStayDead) {
    TweenManager tweens;
    Probe<float> p;
    const TweenHandle before = tweens.To(p.Get(), p.Set(), 1.0f, 1.0f);
    // The tween is still running here, so Reset has to end it as well as outdate its handle.
    tweens.Reset();
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    const TweenHandle after = tweens.To(p.Get(), p.Set(), 2.0f, 1.0f);
    Poke(before);
    EXPECT_TRUE(after.IsActive());
}

TEST(Handle, EachEngineHasItsOwnManagerAndANewOneStartsClean) {
    // Declared before the engines so that it outlives them: the getter and setter hold a pointer
    // to it.
    Probe<float> p;
    {
        engine::Engine first;
        EXPECT_THROW(Tweens(first), std::logic_error);  // not installed yet
        Install(first);
        Tweens(first).To(p.Get(), p.Set(), 1.0f, 1.0f);
        EXPECT_EQ(Tweens(first).ActiveCount(), 1u);
        {
            // This engine lives while the first still has a tween running, so a manager shared
            // between them would show a count of 1 here.
            engine::Engine inner;
            Install(inner);
            EXPECT_EQ(Tweens(inner).ActiveCount(), 0u);
        }
        EXPECT_EQ(Tweens(first).ActiveCount(), 1u);
    }
    engine::Engine second;
    Install(second);
    EXPECT_EQ(Tweens(second).ActiveCount(), 0u);
}

TEST(Handle, AMissingGetterOrSetterCreatesNothing) {
    TweenManager tweens;
    Probe<float> p;
    // One call lacks the getter, the other the setter; both return an inactive handle instead of
    // throwing.
    EXPECT_FALSE(tweens.To<float>(nullptr, p.Set(), 1.0f, 1.0f).IsActive());
    EXPECT_FALSE(tweens.Punch<float>(p.Get(), nullptr, 1.0f, 1.0f, 1, 0.0f).IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(Handle, KillAllEndsEverythingQuietly) {
    TweenManager tweens;
    Probe<float> a, b;
    int completions = 0;
    const TweenHandle ha =
        tweens.To(a.Get(), a.Set(), 1.0f, 1.0f).OnComplete([&] { ++completions; });
    tweens.CreateSequence().Join(tweens.To(b.Get(), b.Set(), 1.0f, 1.0f)).OnComplete([&] {
        ++completions;
    });
    tweens.KillAll();
    // Two seconds in all, twice the tweens' duration, so a survivor would have written its value
    // and completed by now.
    RunFrames(tweens, 20, 0.1f);
    EXPECT_FALSE(ha.IsActive());
    // None of these counts can go negative, so a zero sum means that each one is zero.
    EXPECT_EQ(a.sets + b.sets + completions, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
