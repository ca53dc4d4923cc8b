// To tweens: timing, completion, delay, loops, kill and held time.
#include <vector>

#include <gtest/gtest.h>

#include "platform/tween/Tween.h"
#include "tests/tween/Probe.h"

namespace {
using namespace engine::tween;

// Follows single To tweens from creation to their end by feeding chosen time steps to Update and
// reading the Probe's value and call counts. A tween reads its start once, when its delay is over,
// and that start then serves its loops too. The last step writes the exact target before the
// completion callback runs, after which the tween is inactive and writes nothing more. Steps of
// zero or less leave delays, values and empty sequences as they are, and Kill either stops a tween
// in place or jumps it to its end.
TEST(To, ReachesTheEndExactlyAtItsDurationAndCompletesOnce) {
    TweenManager tweens;
    Probe<float> p{.value = 2.0f};
    int completions = 0;
    const TweenHandle h = tweens.To(p.Get(), p.Set(), 6.0f, 1.0f).OnComplete([&] {
        EXPECT_EQ(p.value, 6.0f);  // the final value is set first
        ++completions;
    });

    // Default ease out-quad: 2 + 4 * (1 - (1 - t)^2).
    const float expected[] = {3.75f, 5.0f, 5.75f};
    // At t = 0.25 this gives 2 + 4 * (1 - 0.5625) = 3.75; at 0.5, 2 + 4 * 0.75 = 5.
    for (float e : expected) {
        tweens.Update(0.25f);
        EXPECT_FLOAT_EQ(p.value, e);
    }
    EXPECT_TRUE(h.IsActive());
    tweens.Update(0.25f);
    EXPECT_EQ(p.value, 6.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());

    const int sets = p.sets;
    // Another 2.5 s on a finished tween must neither write the value nor call back again.
    RunFrames(tweens, 10, 0.25f);
    EXPECT_EQ(p.sets, sets);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(To, FrameTimesThatDoNotSumExactlyStillFinishOnTheLastFrame) {
    // Summed in float, 60 x (1/60) falls short of 1 s; 0.1 + 0.2 + 0.7 does even in double.
    const std::vector<std::vector<float>> runs = {
        std::vector<float>(60, 1.0f / 60), std::vector<float>(120, 1.0f / 120), {0.1f, 0.2f, 0.7f}};
    // Each run must finish on its final frame: one frame late misses the end, and one frame early
    // trips the check inside the loop.
    for (const auto& frames : runs) {
        TweenManager tweens;
        Probe<float> p;
        int completions = 0;
        tweens.To(p.Get(), p.Set(), 1.0f, 1.0f).OnComplete([&] { ++completions; });
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(completions, 0) << frames.size() << " frames, before frame " << i;
            tweens.Update(frames[i]);
        }
        EXPECT_EQ(completions, 1) << frames.size() << " frames";
        EXPECT_EQ(p.value, 1.0f);
    }
}

TEST(To, MovesEveryVectorComponent) {
    TweenManager tweens;
    Probe<glm::vec2> p2;
    Probe<glm::vec3> p3{.value = {1, 1, 1}};
    Probe<glm::vec4> p4;
    tweens.To(p2.Get(), p2.Set(), glm::vec2(2, -2), 1.0f).SetEase(Ease::Linear);
    // Runs 0.2 s where the others run 1 s, so the 0.1 s step lands halfway from 1 to 0.9, at 0.95.
    tweens.To(p3.Get(), p3.Set(), glm::vec3(0.9f), 0.2f).SetEase(Ease::Linear);
    tweens.To(p4.Get(), p4.Set(), glm::vec4(1, 2, 3, 4), 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.1f);
    EXPECT_NEAR(p2.value.x, 0.2f, 1e-6f);
    EXPECT_NEAR(p2.value.y, -0.2f, 1e-6f);
    EXPECT_NEAR(p3.value.z, 0.95f, 1e-6f);
    EXPECT_NEAR(p4.value.w, 0.4f, 1e-6f);
    // Goes far past the end of the 0.2 s tween, which must still stop exactly on its target.
    tweens.Update(0.9f);
    EXPECT_EQ(p2.value, glm::vec2(2, -2));
    EXPECT_EQ(p3.value, glm::vec3(0.9f));
    EXPECT_EQ(p4.value, glm::vec4(1, 2, 3, 4));
}

TEST(To, DelayWaitsThenReadsTheStartValue) {
    TweenManager tweens;
    Probe<float> p;
    int completions = 0;
    const TweenHandle h = tweens.To(p.Get(), p.Set(), 10.0f, 1.0f)
                              .SetEase(Ease::Linear)
                              .SetDelay(0.5f)
                              .OnComplete([&] { ++completions; });

    tweens.Update(0.25f);
    EXPECT_EQ(p.gets + p.sets, 0);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());

    p.value = 4.0f;       // changed during the delay: the tween starts from here
    tweens.Update(0.5f);  // 0.25 s of delay left, 0.25 s played
    EXPECT_EQ(p.gets, 1);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_FLOAT_EQ(h.Elapsed(), 0.25f);
    // A quarter of the way from the changed start: 4 + (10 - 4) * 0.25 = 5.5.
    EXPECT_FLOAT_EQ(p.value, 5.5f);

    // Brings the total to 1.45 s, which is 0.95 s of play after the 0.5 s delay, so the end is
    // still 0.05 s away.
    tweens.Update(0.7f);
    EXPECT_EQ(completions, 0);
    tweens.Update(0.05f);  // 1.5 s after creation
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(p.value, 10.0f);
    EXPECT_EQ(p.gets, 1);
}

TEST(To, EndlessRestartLoopsRepeatFromTheFirstStartWithoutCompleting) {
    TweenManager tweens;
    Probe<float> p{.value = 1.0f};
    int completions = 0;
    const TweenHandle h = tweens.To(p.Get(), p.Set(), 3.0f, 1.0f)
                              .SetEase(Ease::Linear)
                              .SetLoops(-1, LoopType::Restart)
                              .OnComplete([&] { ++completions; });
    // Each cycle samples at 0.25 and 0.75 s: 1 + 2 * 0.25 = 1.5 and 1 + 2 * 0.75 = 2.5. A loop
    // that restarted from the reached value would climb instead.
    for (int cycle = 0; cycle < 5; ++cycle) {
        tweens.Update(0.25f);
        EXPECT_FLOAT_EQ(p.value, 1.5f) << "cycle " << cycle;
        tweens.Update(0.5f);
        EXPECT_FLOAT_EQ(p.value, 2.5f) << "cycle " << cycle;
        tweens.Update(0.25f);
    }
    // Ten more cycles in small uneven steps, to show that the loop does not wear out.
    RunFrames(tweens, 600, 1.0f / 60);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(p.gets, 1);  // the start is read once, at the first start
}

TEST(To, FiniteLoopsCompleteOnceAtTheEndOfTheLast) {
    TweenManager tweens;
    Probe<float> p;
    int completions = 0;
    // Three loops of 0.5 s last 1.5 s. The five steps below reach 1.25 s, inside the last loop,
    // and the sixth ends it.
    tweens.To(p.Get(), p.Set(), 1.0f, 0.5f).SetLoops(3).OnComplete([&] { ++completions; });
    RunFrames(tweens, 5, 0.25f);
    EXPECT_EQ(completions, 0);
    tweens.Update(0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(p.value, 1.0f);
}

TEST(To, KillStopsWhereItIsWithoutCompleting) {
    TweenManager tweens;
    Probe<float> p;
    int completions = 0;
    const TweenHandle h =
        tweens.To(p.Get(), p.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
            ++completions;
        });
    tweens.Update(0.5f);
    h.Kill();
    EXPECT_FALSE(h.IsActive());
    RunFrames(tweens, 4, 0.5f);
    EXPECT_FLOAT_EQ(p.value, 0.5f);
    // Just the one step before the kill wrote the value; neither the kill nor the later updates
    // did.
    EXPECT_EQ(p.sets, 1);
    EXPECT_EQ(completions, 0);
}

TEST(To, KillCompletingJumpsToTheEndAndCompletes) {
    TweenManager tweens;
    Probe<float> p{.value = 2.0f};
    int completions = 0;
    // Still in its delay: the kill reads the start, then sets the end.
    const TweenHandle h =
        tweens.To(p.Get(), p.Set(), 5.0f, 1.0f).SetDelay(3.0f).OnComplete([&] { ++completions; });
    tweens.Update(0.1f);
    h.Kill(true);
    EXPECT_EQ(p.value, 5.0f);
    EXPECT_EQ(completions, 1);
    // The handle is already finished, so a second completing kill must not call back again.
    h.Kill(true);
    // Four seconds in all, as long as the delay and duration together, so a tween still alive
    // would complete in here.
    RunFrames(tweens, 40, 0.1f);
    EXPECT_EQ(completions, 1);
}

TEST(To, ZeroTimeHoldsEverything) {
    TweenManager tweens;
    Probe<float> moving, delayed;
    int completions = 0;
    tweens.To(moving.Get(), moving.Set(), 1.0f, 1.0f).OnComplete([&] { ++completions; });
    // With no duration, this tween's only wait is its delay, which makes it a probe for whether
    // the delay is held.
    tweens.To(delayed.Get(), delayed.Set(), 1.0f, 0.0f).SetDelay(0.5f);
    const Sequence empty = tweens.CreateSequence().OnComplete([&] { ++completions; });

    RunFrames(tweens, 100, 0.0f);
    // A negative step counts as no time: it must not start anything or run a delay backwards.
    tweens.Update(-1.0f);
    EXPECT_EQ(moving.gets + moving.sets + delayed.gets + delayed.sets, 0);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(empty.IsActive());

    // The first step with real time: the moving tween plays 0.25 s, and the other still has 0.25 s
    // of delay.
    tweens.Update(0.25f);
    EXPECT_EQ(completions, 1);  // the empty sequence
    const float held = moving.value;
    const int sets = moving.sets;
    RunFrames(tweens, 100, 0.0f);
    EXPECT_EQ(moving.value, held);
    EXPECT_EQ(moving.sets, sets);
    EXPECT_EQ(delayed.gets, 0);  // its delay does not run down either

    // The moving tween reaches 0.25 + 0.75 = 1 s. The delayed one uses 0.25 s to finish waiting
    // and sets its end in the same step.
    tweens.Update(0.75f);  // time runs again: both finish
    EXPECT_EQ(moving.value, 1.0f);
    EXPECT_EQ(delayed.value, 1.0f);
    EXPECT_EQ(completions, 2);
}

TEST(To, ZeroDurationSetsTheEndAtItsFirstStep) {
    TweenManager tweens;
    Probe<float> p;
    // Endless loops of no length would never use up any time, so the tween ends after one step
    // despite the -1.
    tweens.To(p.Get(), p.Set(), 7.0f, 0.0f).SetLoops(-1);
    EXPECT_EQ(p.sets, 0);
    tweens.Update(0.01f);
    EXPECT_EQ(p.value, 7.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
