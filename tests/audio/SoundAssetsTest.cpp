// The game's authored sounds (assets/sounds, made by tools/make_sounds): they load with
// the engine's reader, are short, loop without a seam where they loop, and nothing is
// louder than the button click, as the sound design asks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/audio/Audio.h"

namespace audio = engine::audio;
namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(DROPLETS_SOURCE_ASSETS) / "sounds";

struct Sound {
    const char* file;
    double minSeconds, maxSeconds;
    bool loop;
    float gameDb;  // what the game's mixer adds: music plays at +6 dB
};
const Sound kSoundList[] = {
    {"button.wav", 0.02, 0.15, false, 0.0f}, {"positive.wav", 0.05, 0.4, false, 0.0f},
    {"break.wav", 0.2, 1.2, false, 0.0f},    {"win.wav", 0.5, 2.5, false, 0.0f},
    {"splat.wav", 0.05, 0.4, false, 0.0f},   {"pour.wav", 1.0, 4.0, true, 0.0f},
    {"music.wav", 8.0, 16.0, true, 6.0f},
};

std::vector<float> Load(const char* file) {
    auto clip = audio::LoadClip((kSounds / file).string());
    EXPECT_EQ(clip->Channels(), 1) << file;
    std::vector<float> x;
    for (std::int16_t s : clip->Samples()) x.push_back(s / 32768.0f);
    return x;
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
float Loudest(const std::vector<float>& x, int rate) {
    std::size_t window = std::size_t(rate / 20);
    float loudest = 0;
    for (std::size_t i = 0; i + window <= std::max(x.size(), window); i += window / 10) {
        loudest = std::max(loudest, Rms(x, i, window));
    }
    return loudest;
}

TEST(SoundAssets, LoadAndAreShort) {
    for (const Sound& s : kSoundList) {
        SCOPED_TRACE(s.file);
        auto clip = audio::LoadClip((kSounds / s.file).string());
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), 22050);
        EXPECT_GE(clip->Length(), s.minSeconds);
        EXPECT_LE(clip->Length(), s.maxSeconds);
    }
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(kSounds)) bytes += entry.file_size();
    EXPECT_LE(bytes, 1'500'000u) << "the sounds are committed: keep them small";
}

TEST(SoundAssets, NothingIsLouderThanTheClick) {
    const std::vector<float> click = Load("button.wav");
    const float clickPeak = Peak(click), clickLoudest = Loudest(click, 22050);
    ASSERT_GT(clickPeak, 0.1f);
    for (const Sound& s : kSoundList) {
        SCOPED_TRACE(s.file);
        const std::vector<float> x = Load(s.file);
        const float boost = audio::DecibelsToGain(s.gameDb);
        EXPECT_LE(Peak(x) * boost, clickPeak);
        EXPECT_LE(Loudest(x, 22050) * boost, clickLoudest);
    }
}

TEST(SoundAssets, LoopsRunOnWithoutASeam) {
    for (const Sound& s : kSoundList) {
        if (!s.loop) continue;
        SCOPED_TRACE(s.file);
        const std::vector<float> x = Load(s.file);
        const std::size_t n = x.size(), edge = 22050 / 20;
        // Second difference: how far a sample leaves the line its two neighbours draw.
        auto bend = [&](std::size_t i) {
            return std::abs(x[(i + 1) % n] - 2.0f * x[i] + x[(i + n - 1) % n]);
        };
        float inside = 0;
        for (std::size_t i = 1; i + 1 < n; ++i) inside = std::max(inside, bend(i));
        EXPECT_LE(std::max(bend(0), bend(n - 1)), inside) << "the seam jumps more than the wave";
        // A loop made seamless by fading both ends to silence would dip at every repeat.
        const float whole = Rms(x, 0, n);
        EXPECT_GT(Rms(x, 0, edge), 0.25f * whole) << "faded in";
        EXPECT_GT(Rms(x, n - edge, edge), 0.25f * whole) << "faded out";
    }
}

}  // namespace
