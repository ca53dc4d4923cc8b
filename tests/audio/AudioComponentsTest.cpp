// Audio in the scene: sources obey their component's switch and follow their object, the
// project mixer's parameters scale what is routed through its groups, the audio clock runs
// on unscaled frame time, scene files name clips by path and groups by name, and steady
// frames allocate nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "tests/support/AllocationCounter.h"

namespace audio = engine::audio;
using engine::Engine;
using engine::GameObject;
using engine::Vec3;
using nlohmann::json;

namespace {

// A clip of `seconds` at 1 kHz: the rate makes lengths exact.
std::shared_ptr<audio::Clip> Tone(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest sample, so 0.25 s gives exactly 250. The
    // samples are a constant 1000 in one channel.
    return std::make_shared<audio::Clip>(
        std::vector<std::int16_t>(std::size_t(seconds * 1000.0 + 0.5), 1000), 1, 1000);
}

// 0 dB means unchanged gain. The project mixer outlives each test's engine, so the fixture resets
// it both before and after a test.
void ResetMixer() {
    for (const char* param : {"masterVol", "backgroundMasterVol", "effectsMasterVol"}) {
        audio::ProjectMixer().SetFloat(param, 0.0f);
    }
}

class AudioComponents : public ::testing::Test {
  protected:
    AudioComponents() {
        // The null backend is asked for by name, and the check makes sure no other one was chosen.
        // The engine member is already built here, although it is declared at the end of the
        // class.
        EXPECT_EQ(audio::Install(engine, {.backend = audio::Backend::Null}).backend(),
                  audio::Backend::Null);
        ResetMixer();
    }
    ~AudioComponents() override {
        // Scene objects go first, while the audio system they use is still installed. The mixer
        // and the listener position are shared by the whole process, so they are put back for the
        // next test.
        engine.Clear();
        audio::Shutdown();
        ResetMixer();
        audio::SetListenerPosition(Vec3(0.0f));
    }
    // Runs frames of 1/60 s.
    void Run(double seconds) {
        // Rounds to whole frames: 0.5 s is 30 ticks, and 2.0 / 60.0 stays 2 ticks even if the
        // product falls just below 2.
        for (int i = 0, n = int(seconds * 60.0 + 0.5); i < n; ++i) engine.Tick();
    }
    audio::AudioSource* MakeSource(std::shared_ptr<audio::Clip> clip) {
        auto* source = engine.CreateGameObject("Speaker")->AddComponent<audio::AudioSource>();
        // The clip arrives after the component has been added and enabled, so play-on-awake has
        // found nothing to start. Tests must call Play or switch the component off and on.
        source->SetClip(std::move(clip));
        return source;
    }

    Engine engine{Engine::Config{1.0 / 60, false}};
};

TEST_F(AudioComponents, SwitchingTheComponentStartsAndStopsItsClip) {
    audio::AudioSource* pour = MakeSource(Tone(2.0));
    pour->SetLoop(true);
    EXPECT_FALSE(pour->IsPlaying()) << "it had no clip when it was enabled";

    pour->SetEnabled(false);
    pour->Play();
    EXPECT_FALSE(pour->IsPlaying()) << "a disabled source stays silent";
    pour->SetEnabled(true);
    EXPECT_TRUE(pour->IsPlaying()) << "play-on-awake starts it when switched on";
    // Now two voices sound, the looping clip and the one-shot, so the count of zero below covers
    // both, while IsPlaying alone would not show that.
    pour->PlayOneShot(Tone(1.0));
    pour->SetEnabled(false);
    EXPECT_FALSE(pour->IsPlaying());
    EXPECT_EQ(audio::ActiveVoiceCount(), 0) << "switching off stops the one-shots too";

    pour->SetEnabled(true);
    pour->gameObject().SetActive(false);
    EXPECT_EQ(audio::ActiveVoiceCount(), 0) << "deactivating the object stops it";
    pour->gameObject().SetActive(true);
    EXPECT_TRUE(pour->IsPlaying());

    // The setting matters at the moment of enabling, so the source is switched off and on again to
    // see its effect. An explicit Play still works.
    pour->SetPlayOnWake(false);
    pour->SetEnabled(false);
    pour->SetEnabled(true);
    EXPECT_FALSE(pour->IsPlaying()) << "without play-on-awake enabling does not start it";
    pour->Play();
    EXPECT_TRUE(pour->IsPlaying());

    // The source is playing at this point, so the zero count really comes from its removal. The
    // check is made after a Tick.
    engine.Destroy(&pour->gameObject());
    engine.Tick();
    EXPECT_EQ(audio::ActiveVoiceCount(), 0) << "destroying it stops it";
}

TEST_F(AudioComponents, FollowsItsObjectsWorldPosition) {
    GameObject* rig = engine.CreateGameObject("Rig");
    rig->transform().SetPosition(Vec3(1, 0, 0));
    audio::AudioSource* source = MakeSource(Tone(2.0));
    source->transform().SetParent(&rig->transform(), false);
    // The rig stands at (1, 0, 0), so this local offset puts the source at (1, 2, 0) in the world.
    source->transform().SetLocalPosition(Vec3(0, 2, 0));
    source->SetSpatialBlend(1.0f);
    source->Play();
    EXPECT_EQ(source->source().Position(), Vec3(1, 2, 0)) << "placed when it starts";

    // Only the parent moves. The playing source holds its own position, which the Tick brings up
    // to date: (5, 0, -1) plus the offset (0, 2, 0) is (5, 2, -1).
    rig->transform().SetPosition(Vec3(5, 0, -1));
    engine.Tick();
    EXPECT_EQ(source->source().Position(), Vec3(5, 2, -1)) << "follows its parent each frame";
}

TEST_F(AudioComponents, ProjectMixerParametersScaleTheirGroupsAndChildren) {
    audio::AudioSource* music = MakeSource(Tone(1.0));
    audio::AudioSource* effects = MakeSource(Tone(1.0));
    music->SetOutputAudioMixerGroup(audio::FindMixerGroup("Music"));
    effects->SetOutputAudioMixerGroup(audio::FindMixerGroup("Effects"));
    music->SetVolume(0.5f);
    effects->SetVolume(0.5f);
    // The loop below sets parameters through the group's mixer and resets them through
    // ProjectMixer, so both must be the same object.
    ASSERT_EQ(music->outputAudioMixerGroup().audioMixer(), &audio::ProjectMixer());
    EXPECT_EQ(effects->outputAudioMixerGroup().name(), "Effects");
    // An unknown group name gives an empty group that tests as false, not an error.
    EXPECT_FALSE(audio::FindMixerGroup("Voices"));

    struct Case {
        const char* param;
        float dB;
        float musicGain, effectsGain;
    } cases[] = {
        {"masterVol", 0.0f, 0.5f, 0.5f},
        {"masterVol", -80.0f, 0.0f, 0.0f},
        {"backgroundMasterVol", 6.0f, 0.5f * 1.99526f, 0.5f},
        {"backgroundMasterVol", -80.0f, 0.0f, 0.5f},
        {"effectsMasterVol", -80.0f, 0.5f, 0.0f},
        {"effectsMasterVol", -6.0f, 0.5f, 0.5f * 0.501187f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.param) + " " + std::to_string(c.dB));
        // Each case starts from 0 dB everywhere, so only its own parameter can change the gains.
        ResetMixer();
        ASSERT_TRUE(music->outputAudioMixerGroup().audioMixer()->SetFloat(c.param, c.dB));
        // Neither source is playing and no frame has run: the gain follows a mixer change at once.
        EXPECT_NEAR(music->source().AppliedGain(), c.musicGain, 1e-4);
        EXPECT_NEAR(effects->source().AppliedGain(), c.effectsGain, 1e-4);
    }
}

TEST_F(AudioComponents, OneShotsOverlapAndAreCountedOnlyWhenTheySound) {
    // The source has no clip of its own; one-shots bring theirs with them.
    audio::AudioSource* source = MakeSource(nullptr);
    int started = 0;
    float lastScale = 0.0f;
    const engine::Connection heard =
        source->oneShotStarted().Subscribe([&](const audio::Clip&, float scale) {
            ++started;
            lastScale = scale;
        });
    auto pop = Tone(0.5);
    source->PlayOneShot(pop);
    // The same clip is started twice with no frame in between, and both voices count, so a
    // one-shot does not replace the one before it.
    source->PlayOneShot(pop, 0.25f);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(lastScale, 0.25f);
    EXPECT_EQ(audio::ActiveVoiceCount(), 2);

    // Neither of the next two one-shots may raise the event: the first has no clip and the second
    // is asked of a disabled source.
    source->PlayOneShot(nullptr);
    source->SetEnabled(false);
    source->PlayOneShot(pop);
    EXPECT_EQ(started, 2) << "no clip, or a disabled source, plays nothing";
}

TEST_F(AudioComponents, TheAudioClockRunsOnUnscaledTimeOnceAFrame) {
    audio::Install(engine,
                   {.backend = audio::Backend::Null});  // a second install adds no second clock
    audio::AudioSource* source = MakeSource(Tone(0.5));
    source->Play();
    engine::Time::SetTimeScale(0.0f);
    // The clip lasts 30 frames, so after 29 it is still sounding. With two clocks running it would
    // have ended after 15.
    Run(29.0 / 60.0);
    EXPECT_TRUE(source->IsPlaying()) << "the paused game does not pause sound";
    EXPECT_NEAR(source->time(), 29.0 / 60.0, 1e-4);
    // Two more frames make 31, safely past the end, so the result does not hang on rounding at
    // exactly 30.
    Run(2.0 / 60.0);
    EXPECT_FALSE(source->IsPlaying());
    // The time scale is not part of the fixture's clean-up, so the test restores it for those that
    // follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(AudioComponents, ListenerFollowsItsObject) {
    GameObject* camera = engine.CreateGameObject("Camera");
    camera->transform().SetPosition(Vec3(0, 3, -10));
    camera->AddComponent<audio::AudioListener>();
    // The position is taken as soon as the component is added, before any frame; later moves are
    // checked after a Tick.
    EXPECT_EQ(audio::ListenerPosition(), Vec3(0, 3, -10));
    camera->transform().SetPosition(Vec3(0, -4, -10));
    engine.Tick();
    EXPECT_EQ(audio::ListenerPosition(), Vec3(0, -4, -10));
}

// Adds what scene documents need on top of the installed audio: the registered audio component
// types and the project's real assets folder, so that paths such as "sounds/pour.ogg" resolve.
class AudioSceneFiles : public AudioComponents {
  protected:
    AudioSceneFiles() {
        audio::RegisterAudioTypes();
        engine::assets::SetAssetsRoot(DROPLETS_SOURCE_ASSETS);
    }
    // Takes the component's fields by value, adds the type and wraps them as the only component of
    // an object called Spout with id 1.
    static json Doc(json source) {
        source["type"] = "AudioSource";
        return {{"objects", {{{"id", 1}, {"name", "Spout"}, {"components", {source}}}}}};
    }
    GameObject* Build(const json& doc) {
        auto roots = engine::assets::BuildDocument(doc, "test.json", engine.GetActiveScene());
        // If nothing was built, at() throws and the test fails instead of reading past the end of
        // an empty list.
        engine.ActivateNew(*roots.at(0));
        return roots[0];
    }
};

TEST_F(AudioSceneFiles, ClipsArePathsAndGroupsAreNamesAndCopiesKeepBoth) {
    // Play-on-awake is set but the component is authored disabled, so activating the object must
    // leave it silent until SetEnabled(true) below.
    GameObject* spout = Build(Doc({{"enabled", false},
                                   {"clip", "sounds/pour.ogg"},
                                   {"volume", 0.4},
                                   {"pitch", 1.25},
                                   {"loop", true},
                                   {"spatialBlend", 0.5},
                                   {"outputAudioMixerGroup", "Effects"},
                                   {"playOnWake", true}}));
    auto* pour = spout->GetComponent<audio::AudioSource>();
    ASSERT_NE(pour, nullptr);
    ASSERT_NE(pour->clip(), nullptr);
    EXPECT_EQ(pour->clip()->SampleRate(), 44100);
    EXPECT_FLOAT_EQ(pour->volume(), 0.4f);
    EXPECT_FLOAT_EQ(pour->pitch(), 1.25f);
    EXPECT_TRUE(pour->loop());
    EXPECT_FLOAT_EQ(pour->spatialBlend(), 0.5f);
    EXPECT_EQ(pour->outputAudioMixerGroup(), audio::FindMixerGroup("Effects"));
    EXPECT_FALSE(pour->IsPlaying()) << "authored switched off";
    pour->SetEnabled(true);
    EXPECT_TRUE(pour->IsPlaying());

    GameObject* copy = engine::Instantiate(spout);
    auto* copied = copy->GetComponent<audio::AudioSource>();
    // Compares pointers, not samples: the copy must share the clip instead of holding a second
    // one.
    EXPECT_EQ(copied->clip(), pour->clip()) << "the same file, shared";
    EXPECT_EQ(copied->outputAudioMixerGroup(), pour->outputAudioMixerGroup());
    const json written = engine::assets::WriteHierarchy(*spout);
    // This refers into written, which therefore has to stay alive while the fields are read.
    const json& fields = written["objects"][0]["components"][0];
    EXPECT_EQ(fields["clip"], "sounds/pour.ogg");
    EXPECT_EQ(fields["outputAudioMixerGroup"], "Effects");

    pour->SetClip(Tone(0.1));
    pour->SetOutputAudioMixerGroup({});
    // Here the component is copied out of a temporary document. Because made is const, reading a
    // key needs that key to exist, so the writer has to store null for a missing clip or group and
    // not drop the field.
    const json made = engine::assets::WriteHierarchy(*spout)["objects"][0]["components"][0];
    EXPECT_TRUE(made["clip"].is_null()) << "a clip made in code has no file";
    EXPECT_TRUE(made["outputAudioMixerGroup"].is_null());
}

TEST_F(AudioSceneFiles, BadClipsAndGroupsNameTheField) {
    struct Case {
        json fields;
        std::string expected;
    } cases[] = {
        {{{"clip", "sounds/missing.wav"}}, "field 'clip': "},
        {{{"clip", "../assets/sounds/button.ogg"}},
         "field 'clip': '../assets/sounds/button.ogg' "
         "is not a path inside the assets folder"},
        {{{"clip", "/etc/passwd"}}, "is not a path inside the assets folder"},
        {{{"clip", "scenes"}}, "field 'clip': "},
        {{{"clip", 3}}, "field 'clip': expected a sound file path"},
        {{{"outputAudioMixerGroup", "Voices"}},
         "field 'outputAudioMixerGroup': no mixer group 'Voices'"},
        {{{"volume", "loud"}}, "field 'volume': expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        try {
            engine::assets::BuildDocument(Doc(c.fields), "test.json", engine.GetActiveScene());
            ADD_FAILURE() << "no error";
        } catch (const engine::assets::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(AudioComponents, SteadyFramesWithMovingSourcesAllocateNothing) {
    std::vector<audio::AudioSource*> sources;
    for (int i = 0; i < 8; ++i) {
        sources.push_back(MakeSource(Tone(0.25)));
        // Half the sources loop and half end after 15 frames, so looping and finished sources are
        // both present when counting starts.
        sources.back()->SetLoop(i % 2 == 0);
        sources.back()->SetSpatialBlend(1.0f);
        sources.back()->Play();
    }
    audio::ProjectMixer().SetFloat("effectsMasterVol", -3.0f);
    Run(0.5);  // let the engine's own lists reach their size
    std::size_t allocations = 0;
    {
        // Starts the count at zero and counts operator new on this thread only, until the block
        // ends.
        alloccount::Scope scope;
        for (int frame = 0; frame < 60; ++frame) {
            for (auto* s : sources) s->transform().SetPosition(Vec3(float(frame), 0.0f, 0.0f));
            // A new quarter-second one-shot starts on every frame, so voices keep starting and
            // ending while allocations are counted.
            sources[0]->PlayOneShot(sources[1]->clip());
            engine.Tick();
        }
        // Read into a plain variable inside the block, so that the check itself runs outside it
        // and cannot add to the count.
        allocations = alloccount::Count();
    }
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
