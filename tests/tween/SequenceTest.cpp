// Sequences: joined and appended tweens, one completion after the last.
#include <string>

#include <gtest/gtest.h>

#include "platform/tween/Tween.h"
#include "tests/tween/Probe.h"

namespace {
using namespace engine::tween;

// Builds sequences from tweens that already exist and steps time to see when each part starts,
// ends and reports. Join places a tween at the same offset as the last appended one, or at zero if
// there is none, while Append places it after what is already there. Member tweens keep their own
// callbacks, and the sequence's callback follows them. The log strings record callback order, and
// the Probe counters show whether a waiting tween has read or written its value. Killing, emptying
// and refused membership are covered as well.
TEST(Sequence, JoinedTweensRunTogetherAndTheSequenceCompletesOnceAfterTheLonger) {
    TweenManager tweens;
    Probe<float> shortFade{.value = 1.0f}, longFade{.value = 1.0f};
    std::string log;
    const TweenHandle a =
        tweens.To(shortFade.Get(), shortFade.Set(), 0.0f, 0.5f).OnComplete([&] { log += "a"; });
    const TweenHandle b =
        tweens.To(longFade.Get(), longFade.Set(), 0.0f, 1.0f).OnComplete([&] { log += "b"; });
    const Sequence s = tweens.CreateSequence().Join(a).Join(b).OnComplete([&] { log += "S"; });

    tweens.Update(0.25f);
    EXPECT_LT(shortFade.value, 1.0f);  // both started at once
    EXPECT_LT(longFade.value, 1.0f);
    tweens.Update(0.25f);
    EXPECT_EQ(log, "a");
    RunFrames(tweens, 4, 0.125f);  // exactly 1 s
    EXPECT_EQ(log, "abS");
    EXPECT_FALSE(s.IsActive());
    RunFrames(tweens, 10, 0.1f);
    EXPECT_EQ(log, "abS");
}

TEST(Sequence, AppendedTweensStartWhenTheEarlierOnesHavePlayed) {
    TweenManager tweens;
    Probe<float> p;
    int completions = 0;
    const TweenHandle first = tweens.To(p.Get(), p.Set(), 1.0f, 0.5f).SetEase(Ease::Linear);
    // Both tweens drive the same value, so the second must read its start when its turn comes, not
    // when it is created.
    const TweenHandle second = tweens.To(p.Get(), p.Set(), 3.0f, 0.5f).SetEase(Ease::Linear);
    tweens.CreateSequence().Append(first).Append(second).OnComplete([&] { ++completions; });

    tweens.Update(0.25f);
    EXPECT_FLOAT_EQ(p.value, 0.5f);
    EXPECT_FALSE(second.IsPlaying());
    tweens.Update(0.5f);  // the second read its start (1) at 0.5 s and played 0.25 s
    // Half of the way from 1 to 3. Had the second started from the 0 present at creation, this
    // would be 1.5.
    EXPECT_FLOAT_EQ(p.value, 2.0f);
    EXPECT_EQ(completions, 0);
    tweens.Update(0.25f);
    EXPECT_EQ(p.value, 3.0f);
    EXPECT_EQ(completions, 1);
}

TEST(Sequence, JoinPlacesATweenBesideTheOneAppendedLast) {
    TweenManager tweens;
    Probe<float> a, b, c;
    const TweenHandle ha = tweens.To(a.Get(), a.Set(), 1.0f, 1.0f);
    const TweenHandle hb = tweens.To(b.Get(), b.Set(), 1.0f, 1.0f);
    const TweenHandle hc = tweens.To(c.Get(), c.Set(), 1.0f, 0.5f).SetDelay(0.25f);
    // The Join follows Append(hb), so hc shares hb's offset of 1 s instead of starting beside ha.
    tweens.CreateSequence().Append(ha).Append(hb).Join(hc);
    tweens.Update(0.9f);
    // At 0.9 s the first tween still has 0.1 s to run, so neither follower may have read its
    // start.
    EXPECT_EQ(b.gets + c.gets, 0);
    tweens.Update(0.6f);
    EXPECT_TRUE(hb.IsPlaying());
    EXPECT_TRUE(hc.IsPlaying());  // 1 s offset + its own 0.25 s delay
    // The clock is at 1.5 s and hc began at 1 + 0.25 = 1.25 s, so Elapsed excludes both the offset
    // and the delay.
    EXPECT_FLOAT_EQ(hc.Elapsed(), 0.25f);
}

TEST(Sequence, EmptySequenceCompletesOnceAtTheNextUpdate) {
    TweenManager tweens;
    int completions = 0;
    const Sequence s = tweens.CreateSequence().OnComplete([&] { ++completions; });
    EXPECT_EQ(completions, 0);
    // An empty sequence stays active until time moves, which leaves room to attach tweens and a
    // callback after creating it.
    EXPECT_TRUE(s.IsActive());
    tweens.Update(0.016f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s.IsActive());
    tweens.Update(0.016f);
    EXPECT_EQ(completions, 1);
}

TEST(Sequence, FadeAllThenCallBack) {
    // Each fade stops its source on completion; the callback follows the last fade.
    TweenManager tweens;
    Probe<float> volumeA{.value = 1.0f}, volumeB{.value = 0.5f};
    std::string log;
    const Sequence s = tweens.CreateSequence();
    // Tweens are added over separate statements here; no Update runs in between, so both still
    // start at offset zero.
    s.Join(
        tweens.To(volumeA.Get(), volumeA.Set(), 0.0f, 1.0f).OnComplete([&] { log += "stopA "; }));
    s.Join(
        tweens.To(volumeB.Get(), volumeB.Set(), 0.0f, 1.0f).OnComplete([&] { log += "stopB "; }));
    s.OnComplete([&] { log += "callback"; });
    RunFrames(tweens, 60, 1.0f / 60);
    // Both fades end in the same step, and their callbacks come in the order they were joined.
    EXPECT_EQ(log, "stopA stopB callback");
    EXPECT_EQ(volumeA.value, 0.0f);
    EXPECT_EQ(volumeB.value, 0.0f);
}

TEST(Sequence, KillingTheSequenceKillsItsTweens) {
    TweenManager tweens;
    Probe<float> a, b;
    int completions = 0;
    const TweenHandle ha =
        tweens.To(a.Get(), a.Set(), 1.0f, 1.0f).OnComplete([&] { ++completions; });
    const TweenHandle hb =
        tweens.To(b.Get(), b.Set(), 1.0f, 1.0f).OnComplete([&] { ++completions; });
    const Sequence s =
        tweens.CreateSequence().Join(ha).Append(hb).OnComplete([&] { ++completions; });
    tweens.Update(0.5f);
    // Remembered after the only step before the kill, so a later write to a shows up as a
    // difference.
    const int sets = a.sets;
    s.Kill();
    RunFrames(tweens, 30, 0.1f);
    EXPECT_FALSE(ha.IsActive());
    EXPECT_FALSE(hb.IsActive());
    EXPECT_EQ(a.sets, sets);
    // hb was due at 1 s and the kill came at 0.5 s, so it was neither read nor written.
    EXPECT_EQ(b.gets + b.sets, 0);
    // All three callbacks share this counter: a plain kill completes neither the members nor the
    // sequence.
    EXPECT_EQ(completions, 0);
}

TEST(Sequence, KillCompletingFinishesItsTweensThenItself) {
    TweenManager tweens;
    Probe<float> a, b;
    std::string log;
    const TweenHandle ha = tweens.To(a.Get(), a.Set(), 1.0f, 1.0f).OnComplete([&] { log += "a"; });
    const TweenHandle hb = tweens.To(b.Get(), b.Set(), 2.0f, 1.0f).OnComplete([&] { log += "b"; });
    const Sequence s =
        tweens.CreateSequence().Append(ha).Append(hb).OnComplete([&] { log += "S"; });
    tweens.Update(0.5f);
    // ha is halfway and hb has not begun, yet both jump to their ends. They finish in sequence
    // order, and the sequence reports last.
    s.Kill(true);
    EXPECT_EQ(log, "abS");
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(b.value, 2.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(Sequence, EndsWhenItsTweensAreKilledOneByOne) {
    TweenManager tweens;
    Probe<float> a;
    int completions = 0;
    const TweenHandle ha = tweens.To(a.Get(), a.Set(), 1.0f, 1.0f);
    tweens.CreateSequence().Join(ha).OnComplete([&] { ++completions; });
    tweens.Update(0.1f);
    // Kills the member, not the sequence, which is then left with nothing to play.
    ha.Kill();
    EXPECT_EQ(completions, 0);  // completes at the next Update, not inside Kill
    tweens.Update(0.1f);
    EXPECT_EQ(completions, 1);
}

TEST(Sequence, ATweenBelongsToOneSequenceAndSequencesDoNotNest) {
    TweenManager tweens;
    Probe<float> a;
    int first = 0, second = 0;
    const TweenHandle ha = tweens.To(a.Get(), a.Set(), 1.0f, 1.0f);
    const Sequence s1 = tweens.CreateSequence().Join(ha).OnComplete([&] { ++first; });
    // Both joins are refused: ha already belongs to s1, and s1's handle stands for a sequence. The
    // chain goes on regardless, so the callback is still attached to s2.
    const Sequence s2 =
        tweens.CreateSequence().Join(ha).Join(s1.Handle()).OnComplete([&] { ++second; });
    tweens.Update(0.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);  // s2 stayed empty
    EXPECT_FALSE(s2.IsActive());
    // ha reaches 1 s here, so the refused join neither took it away from s1 nor changed its
    // timing.
    tweens.Update(0.5f);
    EXPECT_EQ(first, 1);
}

}  // namespace
