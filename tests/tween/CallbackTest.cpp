// Getters, setters and completions may create and kill tweens while the manager updates.
#include <string>

#include <gtest/gtest.h>

#include "platform/tween/Tween.h"
#include "tests/tween/Probe.h"

namespace {
using namespace engine::tween;

TEST(Callbacks, ACompletionStartsTheNextTweenWhichMovesFromTheNextUpdate) {
    TweenManager tweens;
    Probe<float> fill, outline{.value = 2.0f};
    TweenHandle settle;
    tweens.To(fill.Get(), fill.Set(), 0.5f, 0.15f).OnComplete([&] {
        settle = tweens.To(outline.Get(), outline.Set(), 1.0f, 0.5f);
    });
    // Exactly the first tween's duration, so its completion runs inside this call and fills in
    // settle.
    tweens.Update(0.15f);
    ASSERT_TRUE(settle.IsActive());
    EXPECT_EQ(outline.gets + outline.sets, 0);  // not stepped in the Update that made it
    // Two steps of 0.25 s cover the new tween's 0.5 s. An elapsed time of 0.25 after the first
    // also shows that none of the earlier 0.15 s was credited to it.
    tweens.Update(0.25f);
    EXPECT_FLOAT_EQ(settle.Elapsed(), 0.25f);
    tweens.Update(0.25f);
    EXPECT_EQ(outline.value, 1.0f);
}

TEST(Callbacks, ASetterKillingItsOwnTweenStopsItAtOnce) {
    TweenManager tweens;
    // Declared before the tween because the setter captures it by reference. It is assigned by the
    // time Update first runs the setter.
    TweenHandle self;
    int sets = 0, completions = 0;
    float value = 0.0f;
    self = tweens
               .To<float>([&] { return value; },
                          [&](float v) {
                              value = v;
                              ++sets;
                              self.Kill();
                          },
                          1.0f, 1.0f)
               .OnComplete([&] { ++completions; });
    // 2.5 s in all against a duration of 1 s: a tween that survived its own kill would write again
    // and complete.
    RunFrames(tweens, 5, 0.5f);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(completions, 0);
}

TEST(Callbacks, ASetterMayKillItselfAndStartAReplacementInItsSlot) {
    // The old record's setter is still running while its replacement is created; the slot
    // must not be handed out again before it returns.
    TweenManager tweens;
    Probe<float> replacement;
    TweenHandle self, next;
    // Captured by value, so the string belongs to the setter's closure. If the record were reused
    // while the setter runs, the closure would be destroyed under it and the size check below
    // would read a dead string.
    std::string captured = "a capture that lives on the heap, long enough to allocate";
    self = tweens.To<float>([] { return 0.0f; },
                            [&, captured](float) {
                                self.Kill();
                                next = tweens.To(replacement.Get(), replacement.Set(), 1.0f, 1.0f);
                                EXPECT_EQ(captured.size(), 57u);  // captures still intact
                            },
                            1.0f, 1.0f);
    tweens.Update(0.1f);
    EXPECT_TRUE(next.IsActive());
    EXPECT_FALSE(self.IsActive());
    // A full second finishes the replacement whether or not it was already stepped in the Update
    // that created it.
    tweens.Update(1.0f);
    EXPECT_EQ(replacement.value, 1.0f);
}

TEST(Callbacks, ACompletionKillingItselfOrOthersIsSafe) {
    TweenManager tweens;
    Probe<float> a, b, c;
    TweenHandle ha, hb, hc;
    std::string log;
    // All three handles are captured by reference, since hb and hc are assigned only after this
    // callback is made.
    ha = tweens.To(a.Get(), a.Set(), 1.0f, 0.5f).OnComplete([&] {
        log += "a";
        ha.Kill(true);  // already ending: nothing more
        hb.Kill();      // later in this very Update
        hc.Kill(true);  // completes it at once
    });
    hb = tweens.To(b.Get(), b.Set(), 1.0f, 0.5f).OnComplete([&] { log += "b"; });
    hc = tweens.To(c.Get(), c.Set(), 1.0f, 2.0f).OnComplete([&] { log += "c"; });
    // Both a and b are due at 0.5 s, so b's absence from the log comes from the kill and not from
    // lack of time. c has run a quarter of its 2 s at most, so its end value and log entry come
    // from Kill(true).
    tweens.Update(0.5f);
    EXPECT_EQ(log, "ac");
    EXPECT_EQ(c.value, 1.0f);
    EXPECT_LT(b.value, 1.0f);  // killed before its last step
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(Callbacks, AGetterKillingEverythingLeavesNothingRunning) {
    TweenManager tweens;
    Probe<float> other;
    int sets = 0;
    tweens.To<float>(
        [&] {
            // Runs during Update, before this tween's first write. The value returned afterwards
            // must go nowhere, and the second tween must not be stepped later in the same pass.
            tweens.KillAll();
            return 0.0f;
        },
        [&](float) { ++sets; }, 1.0f, 1.0f);
    tweens.To(other.Get(), other.Set(), 1.0f, 1.0f);
    tweens.Update(0.5f);
    EXPECT_EQ(sets, 0);
    EXPECT_EQ(other.sets, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(Callbacks, ASequenceCompletionMayStartANewSequence) {
    TweenManager tweens;
    int rounds = 0;
    // Captures itself by reference to pass itself on, so it has to outlive the updates below.
    std::function<void()> again = [&] {
        // The count goes 1, 2, 3: the first two completions each start another sequence and the
        // third stops the chain. The sequences are empty, so they have nothing to wait for.
        if (++rounds < 3) tweens.CreateSequence().OnComplete(again);
    };
    tweens.CreateSequence().OnComplete(again);
    RunFrames(tweens, 10, 0.1f);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(Callbacks, ResetInsideACallbackOnlyKills) {
    TweenManager tweens;
    Probe<float> a, b;
    // Reset is called while Update is still working through its tweens, with b only half done.
    tweens.To(a.Get(), a.Set(), 1.0f, 0.5f).OnComplete([&] { tweens.Reset(); });
    tweens.To(b.Get(), b.Set(), 1.0f, 1.0f);
    tweens.Update(0.5f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // The manager must stay usable after such a reset: a tween made now runs to its end as usual.
    Probe<float> c;
    tweens.To(c.Get(), c.Set(), 1.0f, 1.0f);
    tweens.Update(1.0f);
    EXPECT_EQ(c.value, 1.0f);
}

}  // namespace
