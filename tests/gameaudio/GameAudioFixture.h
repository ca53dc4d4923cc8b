#pragma once
// A headless engine with the Null audio backend and tweens, stepped in frames of 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/tween/ObjectTweens.h"

namespace gameaudio {

inline constexpr double kFrame = 1.0 / 60.0;

// A clip of `seconds` at 1 kHz: the rate makes lengths exact.
inline std::shared_ptr<engine::audio::Clip> Tone(double seconds) {
    return std::make_shared<engine::audio::Clip>(
        std::vector<std::int16_t>(std::size_t(seconds * 1000.0 + 0.5), 1000), 1, 1000);
}

// Sets every exposed parameter of the project mixer to dB.
inline void SetAllParameters(float dB) {
    for (const char* param : {"masterVol", "backgroundMasterVol", "effectsMasterVol"}) {
        engine::audio::ProjectMixer().SetFloat(param, dB);
    }
}

inline float Parameter(const char* param) {
    float dB = 0.0f;
    EXPECT_TRUE(engine::audio::ProjectMixer().GetFloat(param, &dB)) << param;
    return dB;
}

class GameAudioTest : public ::testing::Test {
  protected:
    GameAudioTest() {
        EXPECT_EQ(
            engine::audio::Install(engine, {.backend = engine::audio::Backend::Null}).backend(),
            engine::audio::Backend::Null);
        engine::tween::Install(engine);
        engine::Random::InitState(20240611);
        SetAllParameters(0.0f);
    }
    ~GameAudioTest() override {
        engine.Clear();
        engine::audio::Shutdown();
        SetAllParameters(0.0f);
        engine::Time::SetTimeScale(1.0f);
    }
    // Runs whole frames for about `seconds`.
    void Run(double seconds) {
        for (int i = 0, n = int(seconds / kFrame + 0.5); i < n; ++i) engine.Tick();
    }

    engine::Engine engine{engine::Engine::Config{kFrame, false}};
};

}  // namespace gameaudio
