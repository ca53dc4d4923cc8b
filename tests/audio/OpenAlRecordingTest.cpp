// The real OpenAL path, recorded by OpenAL Soft's wave backend: what a source plays must
// be in the mix at the right pitch, length, level and side, and silence must be silent.
// OpenAL Soft reads its configuration once per process, so every test here shares one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>

#include "Recording.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"

namespace audio = engine::audio;
namespace fs = std::filesystem;

namespace {

// Same rate as the frequency line in the config below, so at pitch 1 a clip sample and a mix
// sample last equally long.
constexpr int kRate = 44100;

std::shared_ptr<audio::Clip> Sine(double hz, double seconds, double amplitude = 0.25) {
    std::vector<std::int16_t> s(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] =
            std::int16_t(32767.0 * amplitude * std::sin(2.0 * std::numbers::pi * hz * i / kRate));
    }
    return std::make_shared<audio::Clip>(std::move(s), 1, kRate);
}

// Real time passes; Update runs as a game's frames would call it.
void Wait(double seconds) {
    // The steady clock keeps the wait right even if the system time is set meanwhile.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The step passed is a fixed 0.01 s although a sleep may take longer. The sounds here end
        // by the device's clock, so the two need not agree.
        audio::Update(0.01f);
    }
}

class OpenAlRecording : public ::testing::Test {
  protected:
    // Must run before the first Init, which makes OpenAL Soft read its configuration. The derived
    // parameterised suite inherits this, so it can run twice in one process.
    static void SetUpTestSuite() {
        // The process id keeps parallel runs apart, yet gives both suites the same path. That
        // matters because the configuration read for the first suite still names this directory
        // when the second one runs.
        dir_ = fs::temp_directory_path() / ("droplets-openal-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        fs::path conf = dir_ / "alsoft.conf";
        // float32 output: silence is exact zeros (16-bit output would be dithered).
        std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=float32\n"
                               "frequency=44100\nhrtf=false\n[wave]\nfile="
                            << (dir_ / "mix.wav").string() << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::unsetenv("ALSOFT_DRIVERS");
    }
    // A later suite creates the directory and config again in SetUpTestSuite.
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    void SetUp() override {
        // Init returns the backend it really opened, which is Null when no device opens, so the
        // result is compared rather than assumed. A failed ASSERT here skips the test body.
        ASSERT_EQ(audio::Init(audio::Backend::OpenAL), audio::Backend::OpenAL)
            << "OpenAL Soft's wave backend should always open";
    }
    void TearDown() override {
        // Often the second Shutdown of a test, since Finish has already made one. It still matters
        // when an ASSERT leaves the body before Finish.
        audio::Shutdown();
        // Restored here so that a level test stopped halfway cannot make the next test quieter.
        audio::SetListenerVolume(1.0f);
    }
    // Closes the device (which finishes the file) and reads what it recorded.
    static recording::Mix Finish() {
        audio::Shutdown();
        // Every device opened in this process records to this one path, so a mix has to be read
        // before the next Init.
        recording::Mix mix = recording::Read((dir_ / "mix.wav").string());
        EXPECT_EQ(mix.rate, 44100);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // one to return.
        EXPECT_FALSE(mix.left.empty());
        return mix;
    }
    // Takes a count of samples in one channel, not of interleaved samples.
    static double Seconds(std::size_t samples, const recording::Mix& mix) {
        return double(samples) / mix.rate;
    }

    static fs::path dir_;
};
fs::path OpenAlRecording::dir_;

// A clip is copied onto the device at its first play, or ahead of it (PrepareClip, as the
// opening scene does during its wait), also on a device that has since been closed: it
// sounds the same every way.
struct Ahead {
    // Becomes part of the test's name, so only letters, digits and underscores will do.
    const char* name;
    bool prepared;  // PrepareClip before the play
    bool reopened;  // the device closed and opened again in between
};
class OpenAlRecordingAhead : public OpenAlRecording, public ::testing::WithParamInterface<Ahead> {};

TEST_P(OpenAlRecordingAhead, PlaysTheClipIntoTheMix) {
    auto clip = Sine(440.0, 0.3);
    if (GetParam().prepared) audio::PrepareClip(*clip);
    if (GetParam().reopened) {
        // Closing the device after PrepareClip means the play below cannot rely on what was copied
        // to the first one.
        audio::Shutdown();
        ASSERT_EQ(audio::Init(audio::Backend::OpenAL), audio::Backend::OpenAL);
    }
    audio::Source source;
    source.SetClip(clip);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // 0.2 s longer than the clip, to allow for the device's own delay.
    Wait(0.5);
    EXPECT_FALSE(source.IsPlaying()) << "the device ended it in real time";
    EXPECT_EQ(audio::ActiveVoiceCount(), 0);

    recording::Mix mix = Finish();
    // The mix also holds the silence before and after the tone. Span cuts that off, and the sine's
    // zero crossings do no harm because only the first and last loud samples count.
    auto [from, to] = recording::Span(mix.left, 0.01f);
    ASSERT_LT(from, to) << "nothing was recorded";
    EXPECT_NEAR(Seconds(to - from, mix), 0.3, 0.02);
    double tone = recording::Amplitude(mix.left, mix.rate, 440.0, from, to);
    // Amplitude 0.25, panned to the middle and so 3 dB down per channel, should give about 0.18.
    EXPECT_GT(tone, 0.1);
    // 0.3 s holds whole cycles of all three tones (66, 132 and 198), so a clean 440 Hz sine leaks
    // next to nothing into 220 or 660 Hz.
    EXPECT_LT(recording::Amplitude(mix.left, mix.rate, 660.0, from, to), tone / 20.0);
    EXPECT_LT(recording::Amplitude(mix.left, mix.rate, 220.0, from, to), tone / 20.0);
}

INSTANTIATE_TEST_SUITE_P(CopiedOntoTheDevice, OpenAlRecordingAhead,
                         ::testing::Values(Ahead{"AtFirstPlay", false, false},
                                           Ahead{"Ahead", true, false},
                                           Ahead{"AheadOnAClosedDevice", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenAlRecording, PitchTwoPlaysAnOctaveUpInHalfTheTime) {
    audio::Source source;
    source.SetClip(Sine(440.0, 0.3));
    source.SetPitch(2.0f);
    source.Play();
    // As long as the clip lasts at pitch 1. At pitch 2 it is over after 0.15 s, which leaves as
    // much again for the device's delay.
    Wait(0.3);
    EXPECT_FALSE(source.IsPlaying());

    recording::Mix mix = Finish();
    auto [from, to] = recording::Span(mix.left, 0.01f);
    ASSERT_LT(from, to);
    EXPECT_NEAR(Seconds(to - from, mix), 0.15, 0.02);
    double octave = recording::Amplitude(mix.left, mix.rate, 880.0, from, to);
    EXPECT_GT(octave, 0.1);
    // Little may be left at the original pitch: a clip that was merely cut short would show up
    // here.
    EXPECT_LT(recording::Amplitude(mix.left, mix.rate, 440.0, from, to), octave / 20.0);
}

TEST_F(OpenAlRecording, LevelIsVolumeTimesGroupTimesListener) {
    struct Case {
        const char* name;
        // Volumes are linear factors, while the groups are in decibels: +6 dB is 10^(6/20) =
        // 1.995. With volume 0.5 the loudest case stays just under full gain, 0.5 * 1.995 =
        // 0.9975.
        float volume, listener, groupDb, parentDb;
        float level;  // relative to the first case
    } cases[] = {
        {"reference", 0.5f, 1.0f, 0.0f, 0.0f, 1.0f},
        {"group +6 dB", 0.5f, 1.0f, 6.0f, 0.0f, 1.995f},
        {"+6 dB music under -6 dB master", 0.5f, 1.0f, 6.0f, -6.0f, 1.0f},
        {"source volume 0.25", 0.25f, 1.0f, 0.0f, 0.0f, 0.5f},
        {"listener volume 0.5", 0.5f, 0.5f, 0.0f, 0.0f, 0.5f},
        {"listener volume 0", 0.5f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"group at -80 dB", 0.5f, 1.0f, -80.0f, 0.0f, 0.0f},
        {"parent at -80 dB", 0.5f, 1.0f, 0.0f, -80.0f, 0.0f},
    };
    // Zero means not measured yet, so the first case has to be an audible one.
    float reference = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Finish closed the device at the end of the previous case. Opening it again gives each
        // case a recording of its own.
        if (!audio::IsInitialized()) audio::Init(audio::Backend::OpenAL);
        audio::Mixer mixer;
        auto master = mixer.AddGroup("Master");
        auto music = mixer.AddGroup("Music", master);
        mixer.ExposeVolume(*master, "masterVol");
        mixer.ExposeVolume(*music, "backgroundMasterVol");
        // Music is a child of Master, so the decibels of the two add up: +6 under -6 is level 1.
        mixer.SetFloat("masterVol", c.parentDb);
        mixer.SetFloat("backgroundMasterVol", c.groupDb);
        // Peak looks at the whole recording, so each level is set before Play. A few samples at
        // another level would spoil the result.
        audio::SetListenerVolume(c.listener);

        audio::Source source;
        source.SetOutput(music);
        source.SetVolume(c.volume);
        source.SetClip(Sine(440.0, 0.2));
        source.Play();
        Wait(0.3);

        recording::Mix mix = Finish();
        float peak = recording::Peak(mix.left);
        if (reference == 0.0f) {
            reference = peak;
            // About 0.25 * 0.5 * 0.71 = 0.09 is expected. A silent reference stops the test here,
            // before later cases divide by it.
            ASSERT_GT(reference, 0.03f);
        } else if (c.level == 0.0f) {
            // Plain -80 dB would leave a factor of 0.0001, which float output still shows, so
            // exact zero means that such a group is muted.
            EXPECT_EQ(peak, 0.0f) << "silence is exact";
        } else {
            // The tolerance is 3 % of the expected level: 0.015 at 0.5, about 0.06 at 1.995.
            EXPECT_NEAR(peak / reference, c.level, 0.03f * c.level);
        }
    }
}

TEST_F(OpenAlRecording, MixerChangesReachASoundThatPlays) {
    audio::Mixer mixer;
    auto effects = mixer.AddGroup("Effects");
    mixer.ExposeVolume(*effects, "effectsMasterVol");
    audio::Source source;
    source.SetOutput(effects);
    source.SetClip(Sine(440.0, 0.8));
    source.Play();
    Wait(0.3);
    mixer.SetFloat("effectsMasterVol", 6.0f);  // heard from the next Update on
    Wait(0.7);

    recording::Mix mix = Finish();
    auto [from, to] = recording::Span(mix.left, 0.01f);
    ASSERT_LT(from, to);
    // Offsets count from where the tone starts in the file, not from the start of the file, which
    // begins with silence.
    auto at = [&](double s) { return from + std::size_t(s * mix.rate); };
    float before = recording::Peak(mix.left, at(0.05), at(0.22));
    // The change comes about 0.3 s into the tone. The windows keep clear of it, ending at 0.22 s
    // and starting again at 0.45 s, and the second closes before the tone ends at 0.8 s.
    float after = recording::Peak(mix.left, at(0.45), at(0.75));
    ASSERT_GT(before, 0.03f);
    EXPECT_NEAR(after / before, 1.995f, 0.06f);
}

TEST_F(OpenAlRecording, OneShotsOverlapAndBlendOneIsPositional) {
    audio::SetListenerPosition({0.0f, 0.0f, 0.0f});
    audio::Source source;
    source.SetPosition({3.0f, 0.0f, 0.0f});  // to the listener's right
    source.SetSpatialBlend(0.0f);
    source.PlayOneShot(Sine(440.0, 0.2));
    // A second pitch lets each one-shot be measured separately while both sound at once.
    source.PlayOneShot(Sine(660.0, 0.2));
    Wait(0.3);
    // Changed only after the first two have ended, so they are heard wholly at blend 0.
    source.SetSpatialBlend(1.0f);
    source.PlayOneShot(Sine(440.0, 0.2));
    Wait(0.3);

    recording::Mix mix = Finish();
    ASSERT_EQ(mix.right.size(), mix.left.size());
    auto [from, to] = recording::Span(mix.left, 0.005f);
    ASSERT_LT(from, to);
    // Covers the first 0.15 s of the 0.2 s that both tones last, so neither has ended inside it.
    std::size_t twoD = from + std::size_t(0.15 * mix.rate);
    EXPECT_GT(recording::Amplitude(mix.left, mix.rate, 440.0, from, twoD), 0.03);
    EXPECT_GT(recording::Amplitude(mix.left, mix.rate, 660.0, from, twoD), 0.03);
    EXPECT_NEAR(recording::Peak(mix.right, from, twoD) / recording::Peak(mix.left, from, twoD),
                1.0f, 0.02f)
        << "blend 0 is heard at the listener, centred";

    // The end is taken from the right channel, since the last one-shot may be too faint on the
    // left to pass the threshold.
    std::size_t rightTo = recording::Span(mix.right, 0.005f).second;
    std::size_t third = rightTo - std::size_t(0.15 * mix.rate);  // inside the last one-shot
    EXPECT_GT(recording::Peak(mix.right, third, rightTo),
              2.0f * recording::Peak(mix.left, third, rightTo))
        << "blend 1 at +x is on the right";
}

// Without a device the system runs silent and says so once. A fresh process is needed
// because OpenAL reads its configuration only once.
TEST(OpenAlFallback, NoDeviceFallsBackToNullWithOneWarning) {
    // This style runs the test binary anew for the child instead of only forking, so OpenAL has
    // read no configuration there yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code, and its stderr must match the pattern. Its clip of
    // 100 samples at 1000 Hz lasts 0.1 s, so one Update of 0.11 s ends it without real time
    // passing. The log is counted after that, so playing and updating must not add a second entry.
    EXPECT_EXIT(
        {
            fs::path conf = fs::temp_directory_path() /
                            ("droplets-nodevice-" + std::to_string(::getpid()) + ".conf");
            std::ofstream(conf) << "[general]\ndrivers=no-such-driver\n";
            ::setenv("ALSOFT_CONF", conf.c_str(), 1);
            ::unsetenv("ALSOFT_DRIVERS");
            auto log = std::make_shared<engine::log::MemorySink>();
            engine::log::AddSink(log);  // beside the stderr sink the death test reads
            audio::Backend backend = audio::Init(audio::Backend::OpenAL);
            fs::remove(conf);
            audio::Source source;  // the same objects work, silently
            source.SetClip(std::make_shared<audio::Clip>(std::vector<std::int16_t>(100), 1, 1000));
            source.Play();
            bool playing = source.IsPlaying();
            audio::Update(0.11f);
            bool ok = backend == audio::Backend::Null && log->entries.size() == 1 &&
                      log->entries[0].level == engine::log::Level::Warning && playing &&
                      !source.IsPlaying() && audio::ActiveBackend() == audio::Backend::Null;
            audio::Shutdown();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "W audio: no OpenAL device could be opened; running silent \\(Null backend\\)");
}

}  // namespace
