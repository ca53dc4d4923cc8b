// The authored side: the game scene's audio object (GameAudioObject.json, the catalogue the
// game ships) loads with the real sounds, plays, copies, and keeps every row no louder than
// the click; identifiers are read by name or number and written by name.
#include <cmath>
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
    const std::size_t window = std::size_t(clip.SampleRate() / 20);
    float loudest = 0.0f;
    for (std::size_t from = 0; from < x.size(); from += window / 10) {
        double sum = 0.0;
        const std::size_t to = std::min(x.size(), from + window);
        for (std::size_t i = from; i < to; ++i) sum += double(x[i]) * double(x[i]);
        loudest = std::max(loudest, float(std::sqrt(sum / double(window)) / 32768.0));
    }
    return loudest;
}

class AudioCatalogueTest : public GameAudioTest {
  protected:
    AudioCatalogueTest() {
        RegisterAudioGameTypes();
        engine::assets::SetAssetsRoot(DROPLETS_SOURCE_ASSETS);
    }
    engine::GameObject* Build(const json& doc) {
        auto roots = engine::assets::BuildDocument(doc, "test.json", engine.GetActiveScene());
        engine.ActivateNew(*roots.at(0));
        return roots[0];
    }
    engine::GameObject* BuildShipped() {
        return Build(engine::assets::ReadJsonFile(DROPLETS_TEST_DATA "/GameAudioObject.json",
                                                  "GameAudioObject.json"));
    }
    static json ManagerWithRow(json row) {
        return {{"objects",
                 {{{"id", 1},
                   {"name", "Audio"},
                   {"components", {{{"type", "AudioManager"}, {"AllAudioTypes", {row}}}}}}}}};
    }
};

TEST_F(AudioCatalogueTest, TheShippedAudioObjectLoadsPlaysAndCopies) {
    engine::GameObject* audio = BuildShipped();
    auto* m = audio->GetComponent<AudioManager>();
    auto* groups = audio->GetComponent<AudioGroups>();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(m->AllAudioTypes.size(), 4u);
    const AudioType expected[] = {AudioType::Button, AudioType::GameMusic, AudioType::CollectGold,
                                  AudioType::CashRegister};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m->AllAudioTypes[i].AudioType, expected[i]);
        EXPECT_NE(m->AllAudioTypes[i].Clip, nullptr);
    }
    EXPECT_EQ(m->AllAudioTypes[1].MixerGroup.name(), "Music");
    EXPECT_EQ(m->Mixer, engine::audio::FindMixerGroup("Master"));
    ASSERT_NE(groups->Source, nullptr);
    EXPECT_EQ(groups->Source, audio->GetComponent<engine::audio::AudioSource>());
    EXPECT_FALSE(groups->Source->IsPlaying()) << "the groups' source plays only one-shots";

    engine.Tick();
    m->Play(AudioType::Button);
    m->Play(AudioType::GameMusic, true, 1.0f, 1.0f);
    groups->PlayBrickBreak();
    engine.Tick();
    EXPECT_TRUE(m->IsPlaying(AudioType::Button));
    EXPECT_TRUE(m->IsPlaying(AudioType::GameMusic));
    EXPECT_EQ(engine::audio::ActiveVoiceCount(), 3) << "click, music and the break one-shot";

    const json written = engine::assets::WriteHierarchy(*audio);
    const json& rows = written["objects"][0]["components"][0]["AllAudioTypes"];
    EXPECT_EQ(rows[0]["AudioType"], "Button");
    EXPECT_EQ(rows[1]["Clip"], "sounds/music.wav");
    auto* copy = engine::Instantiate(audio)->GetComponent<AudioManager>();
    ASSERT_EQ(copy->AllAudioTypes.size(), 4u);
    EXPECT_EQ(copy->AllAudioTypes[3].Clip, m->AllAudioTypes[3].Clip);
    EXPECT_EQ(copy->AllAudioTypes[3].AudioType, AudioType::CashRegister);
}

TEST_F(AudioCatalogueTest, NothingInTheShippedCatalogueIsLouderThanTheClick) {
    engine::GameObject* audio = BuildShipped();
    auto* m = audio->GetComponent<AudioManager>();
    auto* groups = audio->GetComponent<AudioGroups>();
    m->MuteMusicOnly(true);  // the loudest the mix gets: music at +6 dB
    m->MuteEffectsOnly(true);
    auto heard = [&](const engine::audio::Clip& clip, float volume,
                     const engine::audio::AudioMixerGroup& group) {
        return Loudest(clip) * volume * (group ? group : m->Mixer).group()->Gain();
    };
    const auto& click = m->AllAudioTypes[0];
    ASSERT_EQ(click.AudioType, AudioType::Button);
    const float clickLevel = heard(*click.Clip, click.Volume, click.MixerGroup);
    for (const auto& row : m->AllAudioTypes) {
        SCOPED_TRACE(std::string(Game::Audio::AudioTypeName(row.AudioType)));
        EXPECT_LE(heard(*row.Clip, row.Volume, row.MixerGroup), clickLevel);
    }
    const auto* source = groups->Source;
    EXPECT_LE(heard(*groups->BreakBrick, source->volume(), source->outputAudioMixerGroup()),
              clickLevel);
    EXPECT_LE(heard(*groups->Positive, source->volume(), source->outputAudioMixerGroup()),
              clickLevel);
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
        auto* m = Build(ManagerWithRow({{"AudioType", c.value}}))->GetComponent<AudioManager>();
        EXPECT_EQ(m->AllAudioTypes.at(0).AudioType, c.expected);
    }
    EXPECT_EQ(Game::Audio::AudioTypeName(AudioType::Taramalı), "Taramal\xC4\xB1");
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
            ADD_FAILURE() << "no error";
        } catch (const engine::assets::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
