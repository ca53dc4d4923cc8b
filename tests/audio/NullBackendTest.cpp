// The Null backend keeps the real timing without a device: sounds end when their clip's
// time is up at their pitch, loops go on, one-shots overlap on their own voices, and the
// pool stays bounded by stealing the least important voice.
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "tests/support/AllocationCounter.h"

namespace audio = engine::audio;

namespace {

// A clip of `seconds` at 1 kHz: the rate makes lengths exact.
std::shared_ptr<audio::Clip> Tone(double seconds) {
    // Rounded to the nearest sample, so Tone(0.5) has exactly 500 frames and ends at 0.5 s.
    return std::make_shared<audio::Clip>(
        std::vector<std::int16_t>(std::size_t(seconds * 1000.0 + 0.5), 1000), 1, 1000);
}

// Init and Shutdown around each test give it an empty voice pool. Time moves only through Update,
// so the tests are exact and never wait for a real clock.
class NullBackend : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on another backend.
    void SetUp() override { ASSERT_EQ(audio::Init(audio::Backend::Null), audio::Backend::Null); }
    void TearDown() override { audio::Shutdown(); }
    // Runs frames of 10 ms.
    static void Run(double seconds) {
        // The 0.5 matters: 0.29 * 100 is slightly under 29 in a double, and plain truncation would
        // run 28 updates.
        for (int i = 0, n = int(seconds * 100.0 + 0.5); i < n; ++i) audio::Update(0.01f);
    }
    std::shared_ptr<audio::Clip> half_ = Tone(0.5);
};

TEST_F(NullBackend, ClipStopsWhenItsTimeIsUpCountingPitch) {
    // At pitch p the 0.5 s clip lasts 0.5 / p seconds: 0.25 s at pitch 2 and 1 s at pitch 0.5. The
    // two checks of each case lie one 10 ms update before and after that end.
    struct Case {
        float pitch;
        double stillPlayingAt, stoppedAt;
    } cases[] = {{1.0f, 0.49, 0.51}, {2.0f, 0.24, 0.26}, {0.5f, 0.99, 1.01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        audio::Source source;
        source.SetClip(half_);
        source.SetPitch(c.pitch);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        Run(c.stillPlayingAt);
        EXPECT_TRUE(source.IsPlaying());
        // Time counts seconds of the clip, not of the clock: after 0.24 s at pitch 2 it reads
        // 0.48. Once the clip has ended it goes back to 0.
        EXPECT_NEAR(source.Time(), c.stillPlayingAt * c.pitch, 0.011);
        Run(c.stoppedAt - c.stillPlayingAt);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(source.Time(), 0.0f);
        EXPECT_EQ(audio::ActiveVoiceCount(), 0) << "the ended voice is free again";
    }
}

TEST_F(NullBackend, LoopKeepsPlayingAndWrapsItsTime) {
    audio::Source source;
    source.SetClip(half_);
    source.SetLoop(true);
    source.Play();
    // Two whole passes of 0.5 s and then 0.2 s into the third.
    Run(1.2);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.2, 0.011);
    source.SetLoop(false);  // lets the loop run out at the end of this pass
    // 0.2 + 0.29 = 0.49 is still inside the pass; the next 0.02 s goes past its end, where the
    // loop no longer wraps.
    Run(0.29);
    EXPECT_TRUE(source.IsPlaying());
    Run(0.02);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(NullBackend, UpdateIsTheOnlyClock) {
    audio::Source source;
    source.SetClip(half_);
    source.Play();
    audio::Update(0.0f);
    audio::Update(-1.0f);  // a clock that went backwards is no time at all
    EXPECT_EQ(source.Time(), 0.0f);
    // Exactly the clip's length in one step, so reaching the end already counts as ended.
    audio::Update(0.5f);
    EXPECT_FALSE(source.IsPlaying()) << "one long frame ends it as well as many short ones";
}

TEST_F(NullBackend, OneShotsOverlapOnTheirOwnVoices) {
    audio::Source source;
    // Longer than the whole test, so the loop holds its voice throughout and each drop in the
    // count comes from a one-shot.
    source.SetClip(Tone(2.0));
    source.SetLoop(true);
    source.Play();
    // The one-shots start at 0, 0.1 and 0.2 s and last 0.5 s each, so they end at 0.5, 0.6 and 0.7
    // s.
    source.PlayOneShot(half_);
    Run(0.1);
    source.PlayOneShot(half_);
    Run(0.1);
    source.PlayOneShot(half_, 0.5f);
    EXPECT_EQ(audio::ActiveVoiceCount(), 4) << "the loop and three one-shots";
    EXPECT_TRUE(source.IsPlaying());

    Run(0.31);  // t = 0.51: the first one-shot is over
    EXPECT_EQ(audio::ActiveVoiceCount(), 3);
    Run(0.2);  // t = 0.71: all three are over, the loop goes on
    EXPECT_EQ(audio::ActiveVoiceCount(), 1);
    EXPECT_TRUE(source.IsPlaying());

    source.PlayOneShot(half_);
    source.Stop();
    EXPECT_EQ(audio::ActiveVoiceCount(), 0) << "Stop ends the clip and the one-shots";
}

// IsPlaying answers for the source's own clip only. A one-shot shows up in the voice count
// instead.
TEST_F(NullBackend, OneShotsAloneDoNotMakeTheSourcePlaying) {
    audio::Source source;
    source.PlayOneShot(half_);
    EXPECT_EQ(audio::ActiveVoiceCount(), 1);
    EXPECT_FALSE(source.IsPlaying());
    Run(0.51);
    EXPECT_EQ(audio::ActiveVoiceCount(), 0);
}

TEST_F(NullBackend, PauseHoldsTheClockAndOneShots) {
    audio::Source source;
    source.SetClip(half_);
    source.Play();
    source.PlayOneShot(half_);
    Run(0.2);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    // A whole second, twice the clip's length, passes without moving the clip or the one-shot.
    // After UnPause 0.3 s are left, so 0.29 s still plays and 0.02 s more ends it.
    Run(1.0);
    EXPECT_NEAR(source.Time(), 0.2, 0.011);
    EXPECT_EQ(audio::ActiveVoiceCount(), 2) << "paused voices stay taken";
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    Run(0.29);
    EXPECT_TRUE(source.IsPlaying());
    Run(0.02);
    EXPECT_FALSE(source.IsPlaying());
    // The one-shot began together with the clip and was held for the same time, so both voices
    // come free at once.
    EXPECT_EQ(audio::ActiveVoiceCount(), 0);
}

TEST_F(NullBackend, SetTimeSeeksOrSetsTheNextStart) {
    audio::Source source;
    source.SetClip(half_);
    // On a stopped source this sets where the next Play begins: from 0.4 s only 0.1 s is left,
    // which lies between the 0.09 s and 0.11 s checked below.
    source.SetTime(0.4f);
    EXPECT_FLOAT_EQ(source.Time(), 0.4f);
    source.Play();
    Run(0.09);
    EXPECT_TRUE(source.IsPlaying());
    Run(0.02);
    EXPECT_FALSE(source.IsPlaying());

    source.Play();  // the start time was used up: a full pass again
    Run(0.1);
    // With 500 frames at 1 kHz the last one begins at 0.499 s, so a seek past the end leaves the
    // clip playing until the next Update finishes it.
    source.SetTime(99.0f);  // clamped to the last frame
    EXPECT_NEAR(source.Time(), 0.499, 1e-6);
    Run(0.01);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(NullBackend, PlayRestartsAndChangingTheClipStops) {
    audio::Source source;
    source.SetClip(half_);
    source.Play();
    Run(0.3);
    source.Play();
    EXPECT_EQ(source.Time(), 0.0f);
    EXPECT_EQ(audio::ActiveVoiceCount(), 1) << "a restart reuses no second voice";
    // 0.3 + 0.49 s is more than the clip's length, so it can still be playing only because the
    // second Play went back to the start.
    Run(0.49);
    EXPECT_TRUE(source.IsPlaying());

    source.SetClip(half_);  // same clip: nothing happens
    EXPECT_TRUE(source.IsPlaying());
    source.SetClip(Tone(1.0));
    EXPECT_FALSE(source.IsPlaying());
}

// A new sound that finds the pool full takes the voice of the oldest sound that does not loop, and
// the oldest loop only when there is nothing else. The steps below fill the pool, steal with
// one-shots and then fill it with loops.
TEST_F(NullBackend, FullPoolStealsTheOldestSoundThatEndsButKeepsLoops) {
    audio::Source music;
    music.SetClip(Tone(10.0));
    music.SetLoop(true);
    music.Play();

    std::vector<audio::Source> sfx(audio::kVoiceCount);
    for (auto& s : sfx) {
        s.SetClip(half_);
        s.Play();  // kVoiceCount - 1 voices are free: the last Play must steal
    }
    EXPECT_EQ(audio::ActiveVoiceCount(), audio::kVoiceCount);
    EXPECT_TRUE(music.IsPlaying()) << "the loop was older, yet kept";
    EXPECT_FALSE(sfx[0].IsPlaying()) << "the oldest sound that ends by itself was stolen";
    EXPECT_TRUE(sfx[1].IsPlaying());
    EXPECT_TRUE(sfx.back().IsPlaying());

    audio::Source shots;
    // The one-shots take the voices of sfx[1], sfx[2] and sfx[3] in turn, the oldest left at each
    // step.
    for (int i = 0; i < 3; ++i) shots.PlayOneShot(half_);
    EXPECT_FALSE(sfx[3].IsPlaying());
    EXPECT_TRUE(sfx[4].IsPlaying()) << "each one-shot took one voice";
    EXPECT_EQ(audio::ActiveVoiceCount(), audio::kVoiceCount);

    // Apart from the music, kVoiceCount - 1 voices hold sounds that end. The first kVoiceCount - 1
    // loops take those, and the last one finds only loops and takes the oldest, the music.
    std::vector<audio::Source> loops(audio::kVoiceCount);
    for (auto& s : loops) {
        s.SetClip(half_);
        s.SetLoop(true);
        s.Play();
    }
    EXPECT_FALSE(music.IsPlaying()) << "with every voice looping, the oldest loop goes";
    EXPECT_TRUE(loops[0].IsPlaying());
    EXPECT_TRUE(loops.back().IsPlaying());
}

TEST_F(NullBackend, DestroyingASourceFreesItsVoicesAndMovingKeepsThem) {
    {
        audio::Source source;
        source.SetClip(half_);
        source.Play();
        source.PlayOneShot(half_);
        EXPECT_EQ(audio::ActiveVoiceCount(), 2);
    }
    EXPECT_EQ(audio::ActiveVoiceCount(), 0);

    audio::Source a;
    a.SetClip(half_);
    a.Play();
    audio::Source b = std::move(a);
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_FALSE(a.IsPlaying());  // a moved-from source is silent
    a.Stop();                     // and cannot touch what it gave away
    EXPECT_TRUE(b.IsPlaying());
    audio::Source c;
    c.SetClip(half_);
    c.Play();
    // Two voices are in use before this line, one for each source. A count of 1 afterwards shows
    // that c's old voice was released and not left running without an owner.
    c = std::move(b);  // c's own sound stops, b's goes on in c
    EXPECT_EQ(audio::ActiveVoiceCount(), 1);
    EXPECT_TRUE(c.IsPlaying());
}

TEST_F(NullBackend, ShutdownSilencesSourcesThatOutliveIt) {
    audio::Source source;
    source.SetClip(half_);
    source.Play();
    // Shutdown runs again in TearDown, so it has to accept being called more than once.
    audio::Shutdown();
    EXPECT_FALSE(audio::IsInitialized());
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "no output, no sound";

    // `source` last played on the old pool's voice 0, and `other` now gets the same number. If a
    // source knew its voice by number alone, it would report and control the sound of `other`.
    audio::Init(audio::Backend::Null);
    audio::Source other;
    other.SetClip(half_);
    other.Play();  // takes voice 0, as `source` once did
    EXPECT_FALSE(source.IsPlaying()) << "a new pool's voice is not the old one";
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(NullBackend, UpdateAllocatesNothing) {
    audio::Mixer mixer;
    auto group = mixer.AddGroup("Effects");
    mixer.ExposeVolume(*group, "fx");
    std::vector<audio::Source> sources(8);
    for (auto& s : sources) {
        s.SetClip(half_);
        s.SetLoop(true);
        s.SetOutput(group);
        s.SetSpatialBlend(0.5f);
        s.Play();
        s.PlayOneShot(half_);
    }
    // Opened after the set-up, so building groups, sources and first voices is not counted.
    alloccount::Scope counting;
    for (int frame = 0; frame < 200; ++frame) {
        // The level steps from 0 to -9 dB and the listener moves each frame, so Update keeps
        // meeting new values. The one-shots end after about 30 updates, which puts the freeing of
        // voices inside the count too.
        mixer.SetFloat("fx", -float(frame % 10));
        audio::SetListenerPosition({float(frame), 0.0f, 0.0f});
        audio::Update(1.0f / 60.0f);
    }
    EXPECT_EQ(alloccount::Count(), 0u);
}

}  // namespace
