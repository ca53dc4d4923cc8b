// The authored side: the game scene's audio objects (GameAudioObject.json lists them as
// Game.json does, from the templates Audio and Music) load with the real sounds, play, copy,
// route each sound under the switch meant for it and keep the break the loudest of them;
// identifiers are read by name or number and written by name.
#include <cmath>
#include <functional>
#include <string>

#include "app/audio/AudioGroups.h"
#include "app/audio/AudioManager.h"
#include "app/audio/AudioTypes.h"
#include "platform/assets/Document.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "tests/gameaudio/GameAudioFixture.h"

namespace {

using namespace gameaudio;
using Game::Audio::AudioManager;
using Game::Audio::AudioType;
using nlohmann::json;

// How loud a clip feels at its top: the RMS of its loudest 50 ms.
float Loudest(const engine::audio::Clip& clip) {
    const auto x = clip.Samples();
    // A twentieth of a second, so 2205 samples at 44100 a second. The loop moves on by a tenth of
    // that (220), so windows overlap and a short burst is not split between two of them. The rate
    // must be at least 200, or the step becomes 0 and the loop never ends.
    const std::size_t window = std::size_t(clip.SampleRate() / 20);
    float loudest = 0.0f;
    for (std::size_t from = 0; from < x.size(); from += window / 10) {
        double sum = 0.0;
        const std::size_t to = std::min(x.size(), from + window);
        for (std::size_t i = from; i < to; ++i) sum += double(x[i]) * double(x[i]);
        // The sum is divided by the full window even where the clip ends early, so a short tail
        // counts as if followed by silence and cannot seem louder than it is. Dividing by 32768
        // puts full scale at 1.
        loudest = std::max(loudest, float(std::sqrt(sum / double(window)) / 32768.0));
    }
    return loudest;
}

float Peak(const engine::audio::Clip& clip) {
    int peak = 0;
    // Widened to int first, because -32768 has no positive counterpart in 16 bits; that sample
    // gives exactly 1.0.
    for (std::int16_t s : clip.Samples()) peak = std::max(peak, std::abs(int(s)));
    return float(peak) / 32768.0f;
}

// Adds authored documents to the silent engine of GameAudioTest: tests build either the game
// scene's audio objects or a manager with a single row.
class AudioCatalogueTest : public GameAudioTest {
  protected:
    AudioCatalogueTest() {
        // Must come before any Build, which looks up component types such as AudioManager by the
        // names in the document.
        RegisterAudioGameTypes();
        engine::assets::SetAssetsRoot(DROPLETS_SOURCE_ASSETS);
    }
    // The base class restores the mixer's parameters but not the listener volume, and the switch
    // test ends with it at 0; without this, later tests in the process would start silent.
    ~AudioCatalogueTest() override { engine::audio::SetListenerVolume(1.0f); }
    // Returns the roots in document order, which callers index. An AssetError from a bad field
    // passes through to the caller; the identifier test depends on that.
    std::vector<engine::GameObject*> Build(const json& doc) {
        auto roots = engine::assets::BuildDocument(doc, "test.json", engine.GetActiveScene());
        for (engine::GameObject* root : roots) engine.ActivateNew(*root);
        return roots;
    }
    // The audio objects exactly as the game scene lists them.
    void BuildGameSceneAudio() {
        auto roots = Build(engine::assets::ReadJsonFile(DROPLETS_TEST_DATA "/GameAudioObject.json",
                                                        "GameAudioObject.json"));
        // The order matters: the first root holds the manager, the groups and their source, the
        // second the music's own source.
        ASSERT_EQ(roots.size(), 2u);
        audio = roots[0];
        m = audio->GetComponent<AudioManager>();
        groups = audio->GetComponent<AudioGroups>();
        music = roots[1]->GetComponent<engine::audio::AudioSource>();
        ASSERT_NE(m, nullptr);
        ASSERT_NE(groups, nullptr);
        ASSERT_NE(music, nullptr);
    }
    // The smallest document that reads one row of AllAudioTypes, so an error can only come from
    // the value under test.
    static json ManagerWithRow(json row) {
        return {{"objects",
                 {{{"id", 1},
                   {"name", "Audio"},
                   {"components", {{{"type", "AudioManager"}, {"AllAudioTypes", {row}}}}}}}}};
    }

    // Null until BuildGameSceneAudio fills them. They point at objects in the engine's scene,
    // which the base destructor clears.
    engine::GameObject* audio = nullptr;
    AudioManager* m = nullptr;
    AudioGroups* groups = nullptr;
    engine::audio::AudioSource* music = nullptr;
};

TEST_F(AudioCatalogueTest, TheGameScenesAudioLoadsPlaysAndCopies) {
    BuildGameSceneAudio();
    // In authored order, since rows are compared by index; this and the next test also pick rows
    // 1, 2 and 3 by number.
    struct Row {
        AudioType type;
        const char* clip;
        const char* group;
    } expected[] = {
        {AudioType::Button, "sounds/button.ogg", "Effects"},
        {AudioType::GameMusic, "sounds/music.ogg", "Music"},
        {AudioType::CollectGold, "sounds/positive.ogg", "Effects"},
        {AudioType::CashRegister, "sounds/win.ogg", "Effects"},
        {AudioType::HearthBeat, "sounds/lose.ogg", "Effects"},
    };
    ASSERT_EQ(m->AllAudioTypes.size(), std::size(expected));
    // Writing the object back shows the clip paths and identifier names as text, which the loaded
    // rows are then checked against. The lookup takes the manager to be the object's first
    // component.
    const json written = engine::assets::WriteHierarchy(*audio);
    const json& rows = written["objects"][0]["components"][0]["AllAudioTypes"];
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m->AllAudioTypes[i].AudioType, expected[i].type);
        EXPECT_EQ(m->AllAudioTypes[i].MixerGroup.name(), expected[i].group);
        EXPECT_EQ(rows[i]["AudioType"], Game::Audio::AudioTypeName(expected[i].type));
        EXPECT_EQ(rows[i]["Clip"], expected[i].clip);
    }
    EXPECT_EQ(m->Mixer, engine::audio::FindMixerGroup("Master"));
    EXPECT_EQ(m->EffectsMixer, engine::audio::FindMixerGroup("Effects"));
    EXPECT_EQ(m->BackgroundMixer, engine::audio::FindMixerGroup("Music"));
    ASSERT_NE(groups->Source, nullptr);
    EXPECT_EQ(groups->Source, audio->GetComponent<engine::audio::AudioSource>());
    EXPECT_FALSE(groups->Source->IsPlaying()) << "the groups' source plays only one-shots";
    EXPECT_TRUE(music->IsPlaying()) << "the music starts with the scene";
    EXPECT_TRUE(music->loop());
    EXPECT_EQ(music->clip(), m->AllAudioTypes[1].Clip) << "the same music as GameMusic";

    engine.Tick();
    m->Play(AudioType::Button);
    groups->PlayBrickBreak();
    engine.Tick();
    EXPECT_TRUE(m->IsPlaying(AudioType::Button));
    EXPECT_EQ(engine::audio::ActiveVoiceCount(), 3) << "music, click and the break one-shot";
    Run(30.0);
    EXPECT_TRUE(music->IsPlaying()) << "the music loops";

    auto* copy = engine::Instantiate(audio)->GetComponent<AudioManager>();
    ASSERT_EQ(copy->AllAudioTypes.size(), m->AllAudioTypes.size());
    EXPECT_EQ(copy->AllAudioTypes[3].Clip, m->AllAudioTypes[3].Clip);
    EXPECT_EQ(copy->AllAudioTypes[3].AudioType, AudioType::CashRegister);
}

// As an output channel gets them (clip x volume x group chain, a mono clip panned to the
// middle 3 dB down): the break is the loudest moment, its peak at least 6 dB over the gate
// note, and nothing feels louder.
TEST_F(AudioCatalogueTest, TheBreakIsTheLoudestSoundOfTheGameScenesAudio) {
    BuildGameSceneAudio();
    // An estimate of the gain from clip to channel. A row without a group falls back to the
    // manager's master group. A mono clip at volume 0.5 in a group of gain 1 gives 0.707 x 0.5,
    // about 0.35.
    auto gain = [&](const engine::audio::Clip& clip, float volume,
                    const engine::audio::AudioMixerGroup& group) {
        const float pan = clip.Channels() == 1 ? 1.0f / std::sqrt(2.0f) : 1.0f;
        return pan * volume * (group ? group : m->Mixer).group()->Gain();
    };
    const auto* source = groups->Source;
    const float breakGain =
        gain(*groups->BreakBrick, source->volume(), source->outputAudioMixerGroup());
    const float breakLoudest = Loudest(*groups->BreakBrick) * breakGain;
    const float breakPeak = Peak(*groups->BreakBrick) * breakGain;
    for (const auto& row : m->AllAudioTypes) {
        SCOPED_TRACE(std::string(Game::Audio::AudioTypeName(row.AudioType)));
        EXPECT_LT(Loudest(*row.Clip) * gain(*row.Clip, row.Volume, row.MixerGroup), breakLoudest);
        EXPECT_LT(Peak(*row.Clip) * gain(*row.Clip, row.Volume, row.MixerGroup), breakPeak);
    }
    // The index depends on the authored order, so the identifier is asserted before the row is
    // used.
    const auto* gate = &m->AllAudioTypes[2];
    ASSERT_EQ(gate->AudioType, AudioType::CollectGold) << "the gate chime's note";
    const float gatePeak = Peak(*gate->Clip) * gain(*gate->Clip, gate->Volume, gate->MixerGroup);
    // In decibels, 6 is about a doubling: peaks of 0.8 and 0.4 give 6.02 and pass.
    EXPECT_GE(20.0f * std::log10(breakPeak / gatePeak), 6.0f);
    // The scene's music plays from its own source, with a volume and group apart from the
    // GameMusic row, so it is measured separately.
    EXPECT_LT(Loudest(*music->clip()) *
                  gain(*music->clip(), music->volume(), music->outputAudioMixerGroup()),
              breakLoudest);
}

// Each switch of the manager, and the settings panel's listener volume, silences exactly the
// sounds routed under it: the music on its own group, every effect on the effects group.
TEST_F(AudioCatalogueTest, EachSwitchSilencesTheSoundsRoutedUnderIt) {
    BuildGameSceneAudio();
    engine.Tick();
    struct Case {
        const char* name;
        std::function<void()> act;
        bool clickHeard, oneShotsHeard, musicHeard;
    } cases[] = {
        {"as loaded", [] {}, true, true, true},
        {"music off", [&] { m->MuteMusicOnly(false); }, true, true, false},
        {"effects off", [&] { m->MuteEffectsOnly(false); }, false, false, true},
        {"everything off", [&] { m->MuteAllSounds(); }, false, false, false},
        {"everything back", [&] { m->ActivateAllSounds(); }, true, true, true},
        {"sound toggle off", [] { engine::audio::SetListenerVolume(0.0f); }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from full volume, so none depends on the switches thrown before it.
        SetAllParameters(0.0f);
        engine::audio::SetListenerVolume(1.0f);
        c.act();
        m->Play(AudioType::Button);
        // Takes the last pool entry as the click just played. No Tick runs in this loop, so the
        // gains must follow a switch at once.
        const auto* click = m->_audioPool.back()->Source;
        // Silence means a gain of exactly zero; a plain conversion of -80 dB would give 0.0001 and
        // count as heard.
        EXPECT_EQ(click->source().AppliedGain() > 0.0f, c.clickHeard);
        EXPECT_EQ(groups->Source->source().AppliedGain() > 0.0f, c.oneShotsHeard);
        EXPECT_EQ(music->source().AppliedGain() > 0.0f, c.musicHeard);
    }
}

TEST_F(AudioCatalogueTest, IdentifiersReadByNameOrNumberAndWriteByName) {
    struct Case {
        json value;
        AudioType expected;
    } good[] = {
        {"Taramalı", AudioType::Taramalı},
        {"TaramalıReload", AudioType::TaramalıReload},
        {"HearthBeat", AudioType::HearthBeat},
        {"ArrowShoot", AudioType::ArrowShoot},
        {3, AudioType::Button},
        {0, AudioType::None},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.value.dump());
        auto* manager =
            Build(ManagerWithRow({{"AudioType", c.value}})).at(0)->GetComponent<AudioManager>();
        EXPECT_EQ(manager->AllAudioTypes.at(0).AudioType, c.expected);
    }
    // Spelled in bytes, the UTF-8 form of the dotless i, so the check does not rest on how this
    // source is encoded.
    EXPECT_EQ(Game::Audio::AudioTypeName(AudioType::Taramalı), "Taramal\xC4\xB1");
    // Covers every number below the count, so an identifier added without a matching name fails
    // here.
    for (int t = 0; t < Game::Audio::kAudioTypeCount; ++t) {
        const auto name = Game::Audio::AudioTypeName(AudioType(t));
        EXPECT_EQ(Game::Audio::AudioTypeFromName(name), AudioType(t)) << name;
    }

    struct Bad {
        json value;
        std::string expected;
    } bad[] = {
        {"Taramali", "field 'AllAudioTypes.AudioType': unknown AudioType 'Taramali'"},
        {"button", "unknown AudioType 'button'"},
        {23, "AudioType 23 is outside 0..22"},
        {-1, "AudioType -1 is outside 0..22"},
        {true, "expected an integer"},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.value.dump());
        try {
            Build(ManagerWithRow({{"AudioType", c.value}}));
            // Reached only if Build accepted the bad value.
            ADD_FAILURE() << "no error";
        } catch (const engine::assets::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
