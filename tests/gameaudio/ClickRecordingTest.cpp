// The button click as a player hears it: played by the game scene's audio manager through
// the project mixer on the real OpenAL Soft output, recorded by its wave backend. The click
// must be in the mix, and each switch that should silence it must leave exact silence.
// OpenAL Soft reads its configuration once per process, before the first device opens.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/audio/AudioManager.h"
#include "app/audio/AudioTypes.h"
#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "tests/audio/Recording.h"
#include "tests/gameaudio/GameAudioFixture.h"
#include "tests/support/Requirement.h"

namespace {

namespace audio = engine::audio;
namespace fs = std::filesystem;
using Game::Audio::AudioManager;
using Game::Audio::AudioType;

class ClickRecordingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("droplets-click-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        const fs::path conf = dir_ / "alsoft.conf";
        // float32 output: silence is exact zeros (16-bit output would be dithered).
        std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\n"
                               "sample-type = float32\nfrequency = 44100\nhrtf = false\n"
                               "[wave]\nfile = "
                            << (dir_ / "out.wav").string() << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::unsetenv("ALSOFT_DRIVERS");
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    void SetUp() override {
        DROPLETS_REQUIRE(audio::Install(engine, {.backend = audio::Backend::OpenAL}).backend() ==
                             audio::Backend::OpenAL,
                         "OpenAL Soft's wave backend");
        engine::tween::Install(engine);
        gameaudio::SetAllParameters(0.0f);
        RegisterAudioGameTypes();
        engine::assets::SetAssetsRoot(DROPLETS_SOURCE_ASSETS);
        const nlohmann::json scene = {
            {"objects", {{{"id", 1}, {"template", "Templates/Audio"}, {"name", "Audio"}}}}};
        auto roots = engine::assets::BuildDocument(scene, "test.json", engine.GetActiveScene());
        engine.ActivateNew(*roots.at(0));
        manager = roots[0]->GetComponent<AudioManager>();
        ASSERT_NE(manager, nullptr);
        engine.Tick();
    }
    void TearDown() override {
        audio::Shutdown();
        engine.Clear();
        gameaudio::SetAllParameters(0.0f);
        audio::SetListenerVolume(1.0f);
    }

    // Frames in real time, as the game would run them while the device plays.
    void RunRealTime(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            engine.Tick();
            std::this_thread::sleep_for(std::chrono::duration<double>(gameaudio::kFrame));
        }
    }
    // Closes the device, which finishes the file, and reads what it recorded.
    static recording::Mix Finish() {
        audio::Shutdown();
        return recording::Read((dir_ / "out.wav").string());
    }

    static fs::path dir_;
    engine::Engine engine{engine::Engine::Config{gameaudio::kFrame, false}};
    AudioManager* manager = nullptr;
};
fs::path ClickRecordingTest::dir_;

TEST_F(ClickRecordingTest, TheClickIsHeardUnlessASwitchAboveItSilencesIt) {
    struct Case {
        const char* name;
        std::function<void(AudioManager&)> act;
        bool heard;
    } cases[] = {
        {"as loaded", [](AudioManager&) {}, true},
        {"music off (the click is an effect)", [](AudioManager& m) { m.MuteMusicOnly(false); },
         true},
        {"effects at -80 dB", [](AudioManager& m) { m.MuteEffectsOnly(false); }, false},
        {"everything at -80 dB", [](AudioManager& m) { m.MuteAllSounds(); }, false},
        {"listener volume 0", [](AudioManager&) { audio::SetListenerVolume(0.0f); }, false},
    };
    const float clickPeak = [&] {
        const auto& samples = manager->AllAudioTypes.at(0).Clip->Samples();
        float peak = 0.0f;
        for (std::int16_t s : samples) peak = std::max(peak, std::abs(s / 32768.0f));
        return peak;
    }();
    ASSERT_EQ(manager->AllAudioTypes.at(0).AudioType, AudioType::Button);
    ASSERT_GT(clickPeak, 0.1f);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!audio::IsInitialized()) audio::Init(audio::Backend::OpenAL);
        gameaudio::SetAllParameters(0.0f);
        audio::SetListenerVolume(1.0f);
        c.act(*manager);
        manager->Play(AudioType::Button, false, 0.0f, 1.0f);  // as a tap button does
        RunRealTime(0.25);
        EXPECT_FALSE(manager->IsPlaying(AudioType::Button)) << "the click is over";

        const recording::Mix mix = Finish();
        ASSERT_EQ(mix.rate, 44100);
        ASSERT_GT(mix.left.size(), std::size_t(0.1 * mix.rate)) << "the device recorded";
        const float peak = std::max(recording::Peak(mix.left), recording::Peak(mix.right));
        if (c.heard) {
            // A centred mono sound is panned into both channels, under its own peak (about
            // 0.6 of it with OpenAL Soft's stereo panning).
            EXPECT_GT(peak, 0.3f * clickPeak);
            EXPECT_LT(peak, 1.05f * clickPeak);
        } else {
            EXPECT_EQ(peak, 0.0f) << "silence is exact";
        }
    }
}

}  // namespace
