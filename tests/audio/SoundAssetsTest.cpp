// The game's authored sounds (assets/sounds, made by tools/make_sounds), read with the
// engine's own readers: 44.1 kHz, short, small to download, loops without a seam, and the
// mix the sound design asks for: the break the loudest, well over a gate note. Levels are
// compared as they reach an output channel: OpenAL pans a mono sound to the middle, 3 dB
// down in each channel, and plays the stereo break as it stands.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "platform/audio/Audio.h"

namespace audio = engine::audio;
namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(DROPLETS_SOURCE_ASSETS) / "sounds";
constexpr int kRate = 44100;

struct Sound {
    const char* file;
    double minSeconds, maxSeconds;
    int channels;
    bool loop;
    float inGame;  // volume the game plays it at: the levels' spout source plays the pour at 0.45
};
const Sound kSoundList[] = {
    {"button.ogg", 0.02, 0.15, 1, false, 1.0f}, {"positive.ogg", 0.1, 0.6, 1, false, 1.0f},
    {"break.ogg", 0.4, 1.5, 2, false, 1.0f},    {"win.ogg", 0.5, 2.5, 1, false, 1.0f},
    {"lose.ogg", 0.5, 2.5, 1, false, 1.0f},     {"pour.ogg", 1.0, 4.0, 1, true, 0.45f},
    {"music.ogg", 8.0, 20.0, 1, true, 1.0f},
};
const float kMonoPan = 1.0f / std::sqrt(2.0f);

// The samples of one channel as one output channel gets them in the game.
std::vector<float> Heard(const Sound& s, int channel = 0) {
    auto clip = audio::LoadClip((kSounds / s.file).string());
    const float gain = s.inGame * (clip->Channels() == 1 ? kMonoPan : 1.0f);
    std::vector<float> x;
    const auto samples = clip->Samples();
    for (std::size_t i = std::size_t(channel); i < samples.size();
         i += std::size_t(clip->Channels()))
        x.push_back(gain * samples[i] / 32768.0f);
    return x;
}

const Sound& Find(std::string_view file) {
    for (const Sound& s : kSoundList)
        if (s.file == file) return s;
    throw std::logic_error("no such sound");
}

float Peak(const std::vector<float>& x) {
    float p = 0;
    for (float s : x) p = std::max(p, std::abs(s));
    return p;
}

// RMS of x[from, from + n) (wrapping round the end).
float Rms(const std::vector<float>& x, std::size_t from, std::size_t n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += double(x[(from + i) % x.size()]) * x[(from + i) % x.size()];
    return float(std::sqrt(sum / double(n)));
}

// How loud a sound feels at its top: the loudest 50 ms.
float Loudest(const std::vector<float>& x) {
    std::size_t window = std::size_t(kRate / 20);
    float loudest = 0;
    for (std::size_t i = 0; i + window <= std::max(x.size(), window); i += window / 10) {
        loudest = std::max(loudest, Rms(x, i, window));
    }
    return loudest;
}

float Db(float level) {
    return 20.0f * std::log10(level);
}

TEST(SoundAssets, LoadAt44kAndAreShortAndSmall) {
    for (const Sound& s : kSoundList) {
        SCOPED_TRACE(s.file);
        auto clip = audio::LoadClip((kSounds / s.file).string());
        EXPECT_EQ(clip->Channels(), s.channels);
        EXPECT_EQ(clip->SampleRate(), kRate);
        EXPECT_GE(clip->Length(), s.minSeconds);
        EXPECT_LE(clip->Length(), s.maxSeconds);
    }
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(kSounds)) bytes += entry.file_size();
    EXPECT_LE(bytes, 250'000u) << "every player downloads the sounds: keep them compressed";
}

// The break is the loudest moment of a level: its peak near full scale and at least 6 dB
// over a gate note, and it feels louder than anything else the game plays.
TEST(SoundAssets, TheBreakIsTheLoudestMoment) {
    const Sound& brk = Find("break.ogg");
    const float breakPeak = std::max(Peak(Heard(brk, 0)), Peak(Heard(brk, 1)));
    const float breakLoudest = std::max(Loudest(Heard(brk, 0)), Loudest(Heard(brk, 1)));
    EXPECT_GE(Db(breakPeak), -3.0f);
    EXPECT_LE(Db(breakPeak), -0.5f);
    EXPECT_GE(Db(breakPeak) - Db(Peak(Heard(Find("positive.ogg")))), 6.0f) << "over a gate note";
    for (const Sound& s : kSoundList) {
        if (&s == &brk) continue;
        SCOPED_TRACE(s.file);
        const std::vector<float> x = Heard(s);
        EXPECT_LT(Peak(x), breakPeak);
        EXPECT_LT(Loudest(x), breakLoudest);
    }
}

// Music a player hears under the effects: within 15 dB of a gate note where both feel
// loudest, not lost 30 dB down.
TEST(SoundAssets, TheMusicIsHeardUnderTheEffects) {
    const float music = Loudest(Heard(Find("music.ogg")));
    const float gate = Loudest(Heard(Find("positive.ogg")));
    EXPECT_LT(music, gate);
    EXPECT_GT(Db(music), Db(gate) - 15.0f);
}

TEST(SoundAssets, LoopsRunOnWithoutASeam) {
    for (const Sound& s : kSoundList) {
        if (!s.loop) continue;
        SCOPED_TRACE(s.file);
        const std::vector<float> x = Heard(s);
        const std::size_t n = x.size(), edge = kRate / 100;
        // Second difference: how far a sample leaves the line its two neighbours draw.
        auto bend = [&](std::size_t i) {
            return std::abs(x[(i + 1) % n] - 2.0f * x[i] + x[(i + n - 1) % n]);
        };
        float inside = 0;
        for (std::size_t i = 1; i + 1 < n; ++i) inside = std::max(inside, bend(i));
        EXPECT_LE(std::max(bend(0), bend(n - 1)), inside) << "the seam jumps more than the wave";
        // A loop made seamless by fading both ends to silence would dip at every repeat:
        // its first and last 10 ms would be quieter than any 10 ms inside it.
        float quietest = Rms(x, edge, edge);
        for (std::size_t i = edge; i + 2 * edge <= n; i += edge / 2)
            quietest = std::min(quietest, Rms(x, i, edge));
        EXPECT_GT(Rms(x, 0, edge), 0.7f * quietest) << "faded in";
        EXPECT_GT(Rms(x, n - edge, edge), 0.7f * quietest) << "faded out";
    }
}

}  // namespace
