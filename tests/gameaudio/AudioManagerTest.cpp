// The audio manager: a pool that grows only when every entry is busy, catalogue rows by
// identifier, fades, random picks, flag picks, stop callbacks, positional sources and the
// mixer switches. Clips are 1 kHz tones of known length on the Null backend.
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "tests/gameaudio/GameAudioFixture.h"

namespace {

using namespace gameaudio;
using Game::Audio::AudioManager;
using Game::Audio::AudioType;
using Game::Audio::SerializableAudioType;

// Without a group name the row's MixerGroup stays unset, and the manager then routes the sound to
// its own Mixer.
SerializableAudioType Row(AudioType type, std::shared_ptr<engine::audio::Clip> clip, float volume,
                          const char* group = nullptr) {
    SerializableAudioType row;
    row.AudioType = type;
    row.Clip = std::move(clip);
    row.Volume = volume;
    if (group) row.MixerGroup = engine::audio::FindMixerGroup(group);
    return row;
}

class AudioManagerTest : public GameAudioTest {
  protected:
    // A manager with this catalogue, past its first frame.
    AudioManager* MakeManager(std::vector<SerializableAudioType> rows) {
        engine::GameObject* object = engine.CreateGameObject("AudioManager");
        auto* manager = object->AddComponent<AudioManager>();
        // The rows are in place before the first Tick, so the manager already has its catalogue
        // when its first frame runs.
        manager->AllAudioTypes = std::move(rows);
        engine.Tick();
        return manager;
    }
    static int ActiveEntries(const AudioManager& m) {
        int n = 0;
        for (const auto& item : m._audioPool) n += item->IsActive();
        return n;
    }

    // The short tone ends within a test so that its entry becomes idle, while the long one
    // outlasts the runs and ends only when something stops it.
    std::shared_ptr<engine::audio::Clip> half_ = Tone(0.5);
    std::shared_ptr<engine::audio::Clip> long_ = Tone(10.0);
};

TEST_F(AudioManagerTest, PoolGrowsOnlyWhenEveryEntryIsBusyAndReusesTheFirstIdleOne) {
    AudioManager* m = MakeManager(
        {Row(AudioType::Button, half_, 1.0f), Row(AudioType::CollectGold, half_, 0.8f)});
    EXPECT_EQ(AudioManager::Singleton, m);
    EXPECT_TRUE(m->_audioPool.empty()) << "nothing is made before the first request";

    m->Play(AudioType::Button);
    ASSERT_EQ(m->_audioPool.size(), 1u);
    Run(0.1);
    m->Play(AudioType::Button);
    ASSERT_EQ(m->_audioPool.size(), 2u) << "the first still plays";
    EXPECT_EQ(ActiveEntries(*m), 2);
    for (const auto& item : m->_audioPool) {
        EXPECT_EQ(&item->Source->gameObject(), &m->gameObject()) << "sources live on the manager";
    }

    // The first sound ran from 0 to 0.5 s and the second from 0.1 to 0.6 s, so at 0.6 s both
    // entries are idle.
    Run(0.5);  // both have ended
    EXPECT_EQ(ActiveEntries(*m), 0);
    m->Play(AudioType::CollectGold);
    ASSERT_EQ(m->_audioPool.size(), 2u);
    // With two idle entries the search must take the one at index 0. The other is left alone, old
    // identifier included, so an identifier in the pool does not mean that its sound is playing.
    EXPECT_EQ(m->_audioPool[0]->AudioType, AudioType::CollectGold);
    EXPECT_TRUE(m->_audioPool[0]->IsActive());
    EXPECT_EQ(m->_audioPool[1]->AudioType, AudioType::Button) << "keeps its last identifier";
    std::vector<engine::audio::AudioSource*> sources;
    // Counting the components on the object shows that reuse left no extra source behind.
    m->gameObject().GetComponents(sources);
    EXPECT_EQ(sources.size(), 2u);
}

// Authored content may destroy a pooled source; its entry then counts as idle and plays
// the next sound on a new source instead of the dead one.
TEST_F(AudioManagerTest, AnEntryWhoseSourceWasDestroyedPlaysOnANewOne) {
    AudioManager* m = MakeManager({Row(AudioType::Button, long_, 1.0f)});
    m->Play(AudioType::Button);
    ASSERT_EQ(m->_audioPool.size(), 1u);
    // The entry itself survives the loss of its source. The calls that follow, a Stop with a fade
    // among them, must cope with an entry whose source is gone.
    engine.DestroyImmediate(m->_audioPool[0]->Source);
    EXPECT_FALSE(m->_audioPool[0]->IsActive());
    EXPECT_FALSE(m->IsPlaying(AudioType::Button));
    m->Stop(AudioType::Button, 1.0f);

    m->Play(AudioType::Button);
    ASSERT_EQ(m->_audioPool.size(), 1u) << "the entry is reused, not added";
    engine::audio::AudioSource* fresh = m->_audioPool[0]->Source;
    EXPECT_TRUE(fresh->IsPlaying());
    EXPECT_EQ(&fresh->gameObject(), &m->gameObject());
    EXPECT_TRUE(m->IsPlaying(AudioType::Button));
}

TEST_F(AudioManagerTest, IdentifiersWithoutARowLeaveThePoolUnchanged) {
    AudioManager* m = MakeManager({Row(AudioType::Button, half_, 1.0f)});
    m->Play(AudioType::Shield);
    EXPECT_TRUE(m->_audioPool.empty());

    m->Play(AudioType::Button);
    // The clip lasts 0.5 s, so the only entry is now idle and free to be taken.
    Run(0.6);
    // The row has to be found before an entry is claimed. Otherwise this call would relabel the
    // idle entry as Shield or start its old clip again, which the checks below would show.
    m->Play(AudioType::Shield, true, 1.0f, 2.0f);
    m->PlayGetRandomFromFlags(AudioType::None);  // can only pick None, which has no row
    ASSERT_EQ(m->_audioPool.size(), 1u);
    EXPECT_EQ(m->_audioPool[0]->AudioType, AudioType::Button);
    EXPECT_FALSE(m->_audioPool[0]->IsActive());
    EXPECT_EQ(engine::audio::ActiveVoiceCount(), 0);
}

TEST_F(AudioManagerTest, FadeRaisesTheVolumeFromZeroToTheRowsOverTheFade) {
    // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, so a row volume of 0.6 reads 0.45 after one
    // of the two seconds. A fade of zero or less means no fade, with the full volume from the
    // start.
    struct Case {
        float fade;
        float atStart, atHalf, atEnd;  // volume; halfway is OutQuad's 3/4
    } cases[] = {
        {2.0f, 0.0f, 0.75f * 0.6f, 0.6f},
        {0.0f, 0.6f, 0.6f, 0.6f},
        {-1.0f, 0.6f, 0.6f, 0.6f},
    };
    AudioManager* m = MakeManager({Row(AudioType::GameMusic, long_, 0.6f, "Music")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fade);
        // Frees the entry from the case before, so that each case runs on entry 0. In the first
        // case there is nothing to stop yet.
        m->Stop(AudioType::GameMusic);
        m->Play(AudioType::GameMusic, true, c.fade, 1.0f);
        engine::audio::AudioSource* source = m->_audioPool[0]->Source;
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_TRUE(source->loop());
        EXPECT_EQ(source->outputAudioMixerGroup(), engine::audio::FindMixerGroup("Music"));
        // Read before any frame has run: a fade must start at silence at once, or the first moment
        // would sound at full volume.
        EXPECT_FLOAT_EQ(source->volume(), c.atStart);
        Run(1.0);
        EXPECT_NEAR(source->volume(), c.atHalf, 1e-4);
        Run(1.0);
        EXPECT_FLOAT_EQ(source->volume(), c.atEnd);
        // Past its end the fade must leave the volume where it is.
        Run(0.5);
        EXPECT_FLOAT_EQ(source->volume(), c.atEnd);
    }
    EXPECT_EQ(m->_audioPool.size(), 1u);
}

TEST_F(AudioManagerTest, PlayRandomPicksEveryRowAndKeepsThePitchOfTheSourcesLastUse) {
    // Two separate clips, so that a pick can be recognised by its clip and matched with its row's
    // volume.
    auto gold1 = Tone(0.5), gold2 = Tone(0.5);
    AudioManager* m =
        MakeManager({Row(AudioType::Button, half_, 1.0f), Row(AudioType::CollectGold, gold1, 0.8f),
                     Row(AudioType::CollectGold, gold2, 0.4f)});
    // The pitch of 1.5 is the mark to look for on the reused source. It also shortens the clip to
    // about 0.33 s, so the entry is idle after the 0.6 s below.
    m->Play(AudioType::Button, false, 0.0f, 1.5f);
    Run(0.6);
    m->PlayRandom(AudioType::CollectGold);
    ASSERT_EQ(m->_audioPool.size(), 1u);
    engine::audio::AudioSource* reused = m->_audioPool[0]->Source;
    EXPECT_TRUE(reused->IsPlaying());
    EXPECT_FALSE(reused->loop());
    EXPECT_EQ(m->_audioPool[0]->AudioType, AudioType::CollectGold);
    EXPECT_FLOAT_EQ(reused->pitch(), 1.5f) << "PlayRandom sets no pitch";

    // The first entry is still playing, so this call has to create a second source, which carries
    // no earlier pitch.
    m->PlayRandom(AudioType::CollectGold, true);
    ASSERT_EQ(m->_audioPool.size(), 2u);
    EXPECT_FLOAT_EQ(m->_audioPool[1]->Source->pitch(), 1.0f) << "a new source plays at 1";
    EXPECT_TRUE(m->_audioPool[1]->Source->loop());

    std::map<const engine::audio::Clip*, int> picks;
    for (int i = 0; i < 400; ++i) {
        // Stops each CollectGold entry, the loop from above included, so the next pick lands on
        // entry 0 again and the pool does not grow.
        m->Stop(AudioType::CollectGold);
        m->PlayRandom(AudioType::CollectGold);
        const auto& source = *m->_audioPool[0]->Source;
        ++picks[source.clip().get()];
        EXPECT_FLOAT_EQ(source.volume(), source.clip() == gold1 ? 0.8f : 0.4f);
    }
    // For 400 even draws the standard deviation is 10, so a margin of 50 fails a skewed pick but
    // hardly ever a fair one.
    EXPECT_NEAR(picks[gold1.get()], 200, 50);
    EXPECT_NEAR(picks[gold2.get()], 200, 50);
}

TEST_F(AudioManagerTest, FlagPicksKeepTheValuesWhoseBitsLieWithinTheGroup) {
    std::vector<SerializableAudioType> everything;
    // Each identifier gets a row, None as well, so the result shows the flag rule alone and not a
    // missing row.
    for (int t = 0; t < Game::Audio::kAudioTypeCount; ++t) {
        everything.push_back(Row(AudioType(t), long_, 1.0f));
    }
    AudioManager* m = MakeManager(everything);
    // A value is kept when it has no bit outside the group. For 20, which is 10100b, 4 stays
    // because its single bit is in the group, while 8 goes because its bit is not. 0 has no bits
    // and therefore fits each group.
    struct Case {
        AudioType group;
        std::set<int> expected;
    } cases[] = {
        {AudioType::None, {0}},
        {AudioType::Group, {0, 4, 16, 20}},                // 10100b
        {AudioType::Revolver2, {0, 1, 2, 3, 4, 5, 6, 7}},  // 00111b
    };
    const int draws = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.group));
        std::map<int, int> counts;
        for (int i = 0; i < draws; ++i) {
            m->PlayGetRandomFromFlags(c.group);
            // Going through the whole pool would also expose a draw that started more than one
            // sound, as the counts would then be too high.
            for (auto& item : m->_audioPool) {
                if (!item->IsActive()) continue;
                ++counts[int(item->AudioType)];
                EXPECT_FLOAT_EQ(item->Source->pitch(), 1.0f);
                EXPECT_FALSE(item->Source->loop());
                // Stopping at once leaves the entry idle for the next draw, so thousands of long
                // clips do not pile up in the pool.
                item->Source->Stop();
            }
        }
        std::set<int> picked;
        for (auto [type, n] : counts) picked.insert(type);
        EXPECT_EQ(picked, c.expected);
        // Four candidates should get 1000 picks each with a margin of 150, and eight should get
        // 500 each with a margin of 75.
        const double each = double(draws) / double(c.expected.size());
        for (auto [type, n] : counts) EXPECT_NEAR(n, each, 0.15 * each) << "type " << type;
    }
}

TEST_F(AudioManagerTest, StopWithNothingToFadeCallsBackOnceAtTheNextStep) {
    AudioManager* m = MakeManager({Row(AudioType::Button, long_, 1.0f)});
    // The three ways of having nothing to fade: no sound without a fade time, no sound with one,
    // and a playing sound that is cut off at once.
    struct Case {
        bool playing;
        float fade;
    } cases[] = {{false, 0.0f}, {false, 1.0f}, {true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.playing) + " " + std::to_string(c.fade));
        if (c.playing) m->Play(AudioType::Button);
        int calls = 0;
        // The callback holds a reference to a counter local to this pass of the loop, so it must
        // have run before the pass ends. The two seconds below also show that it does not come
        // again.
        m->Stop(AudioType::Button, c.fade, [&] { ++calls; });
        EXPECT_FALSE(m->IsPlaying(AudioType::Button)) << "stopped at once";
        engine.Tick();
        EXPECT_EQ(calls, 1);
        Run(2.0);
        EXPECT_EQ(calls, 1);
    }
    m->Play(AudioType::Button);
    m->Stop(AudioType::Button, 0.5f);  // no callback: it only fades
    Run(0.6);
    EXPECT_FALSE(m->IsPlaying(AudioType::Button));
}

TEST_F(AudioManagerTest, StopFadesEveryEntryOfTheTypeTogetherStopsEachThenCallsBackOnce) {
    AudioManager* m = MakeManager(
        {Row(AudioType::GameMusic, long_, 0.8f, "Music"), Row(AudioType::Button, long_, 1.0f)});
    // Two requests in a row take two entries, because the first loop is still busy. The Button
    // loop is there to show that Stop leaves other types alone.
    m->Play(AudioType::GameMusic, true);
    m->Play(AudioType::GameMusic, true);
    m->Play(AudioType::Button, true);
    ASSERT_EQ(m->_audioPool.size(), 3u);
    engine::audio::AudioSource* a = m->_audioPool[0]->Source;
    engine::audio::AudioSource* b = m->_audioPool[1]->Source;
    engine::audio::AudioSource* other = m->_audioPool[2]->Source;
    int calls = 0;
    m->Stop(AudioType::GameMusic, 1.0f, [&] { ++calls; });

    Run(0.5);
    EXPECT_TRUE(a->IsPlaying() && b->IsPlaying());
    EXPECT_GT(a->volume(), 0.0f);
    EXPECT_LT(a->volume(), 0.8f);
    EXPECT_FLOAT_EQ(a->volume(), b->volume()) << "the fades run side by side";
    // 30 frames made the first half second and these make 59 in all, one short of the end of the
    // fade. Neither the stop nor the callback may come early.
    Run(29 * kFrame);
    EXPECT_TRUE(a->IsPlaying() && b->IsPlaying());
    EXPECT_EQ(calls, 0);
    engine.Tick();  // 1 s
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
    // The volume stays at zero after the stop. A later Play must therefore set it anew, as the
    // fade test above expects of a reused entry.
    EXPECT_EQ(a->volume(), 0.0f);
    // Two entries faded, yet the callback belongs to the Stop call and not to an entry, so it runs
    // once.
    EXPECT_EQ(calls, 1);
    Run(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(other->IsPlaying());
    EXPECT_FLOAT_EQ(other->volume(), 1.0f);
}

TEST_F(AudioManagerTest, IsPlayingEndsWithTheSoundOrWhenTheEntryPlaysAnotherType) {
    AudioManager* m = MakeManager(
        {Row(AudioType::CollectGold, half_, 0.8f), Row(AudioType::Button, long_, 1.0f)});
    m->Play(AudioType::CollectGold);
    EXPECT_TRUE(m->IsPlaying(AudioType::CollectGold));
    EXPECT_FALSE(m->IsPlaying(AudioType::Button));
    Run(0.51);
    EXPECT_FALSE(m->IsPlaying(AudioType::CollectGold)) << "it ended";

    m->Play(AudioType::CollectGold, true);
    // Twice the clip's length, so only a looping sound can still be playing.
    Run(1.0);
    EXPECT_TRUE(m->IsPlaying(AudioType::CollectGold)) << "a loop goes on";
    // Stopped on the source itself, past the manager. The entry still bears CollectGold but counts
    // as idle, so the next Play takes it over.
    m->_audioPool[0]->Source->Stop();
    m->Play(AudioType::Button);
    ASSERT_EQ(m->_audioPool.size(), 1u);
    EXPECT_FALSE(m->IsPlaying(AudioType::CollectGold)) << "its entry now plays Button";
    EXPECT_TRUE(m->IsPlaying(AudioType::Button));

    engine::audio::AudioSource* positional = m->Play3D(AudioType::CollectGold, true, false);
    ASSERT_NE(positional, nullptr);
    // Play3D hands back a source that is not playing, and it is the caller who starts it.
    positional->Play();
    EXPECT_TRUE(positional->IsPlaying());
    EXPECT_FALSE(m->IsPlaying(AudioType::CollectGold)) << "3D sources are not in the pool";
}

TEST_F(AudioManagerTest, MixerSwitchesSetOneParameterEach) {
    // The switches work on mixer parameters alone, so an empty catalogue is enough.
    AudioManager* m = MakeManager({});
    struct Case {
        const char* name;
        std::function<void(AudioManager&)> act;
        const char* param;  // nullptr: nothing changes
        float dB;
    } cases[] = {
        {"music on", [](AudioManager& a) { a.MuteMusicOnly(true); }, "backgroundMasterVol", 6},
        {"music off", [](AudioManager& a) { a.MuteMusicOnly(false); }, "backgroundMasterVol", -80},
        {"music on at 3",
         [](AudioManager& a) {
             // The same manager serves the whole table, so the limit is put back to 6 after the
             // call to keep the cases independent.
             a.MusicMaxVolume = 3;
             a.MuteMusicOnly(true);
             a.MusicMaxVolume = 6;
         },
         "backgroundMasterVol", 3},
        {"effects on", [](AudioManager& a) { a.MuteEffectsOnly(true); }, "effectsMasterVol", 0},
        {"effects off", [](AudioManager& a) { a.MuteEffectsOnly(false); }, "effectsMasterVol", -80},
        {"mute all", [](AudioManager& a) { a.MuteAllSounds(); }, "masterVol", -80},
        {"activate all", [](AudioManager& a) { a.ActivateAllSounds(); }, "masterVol", 0},
        {"all on", [](AudioManager& a) { a.SetAllSoundStatus(true); }, "masterVol", 0},
        {"all off", [](AudioManager& a) { a.SetAllSoundStatus(false); }, "masterVol", -80},
        {"music volume",
         [](AudioManager& a) { a.SetVolumeForAudioTypes(AudioType::GameMusic, -10, 1); },
         "backgroundMasterVol", -10},
        {"other volume",
         [](AudioManager& a) { a.SetVolumeForAudioTypes(AudioType::CollectGold, -10, 1); }, nullptr,
         0},
    };
    // No case writes 1.5, so a parameter that still reads 1.5 was not touched, and one written by
    // mistake stands out.
    const float untouched = 1.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAllParameters(untouched);
        c.act(*m);
        for (const char* param : {"masterVol", "backgroundMasterVol", "effectsMasterVol"}) {
            // The names are compared as text, not as pointers. A case without a name has no
            // target, so all three parameters must keep their value.
            const bool target = c.param && std::string(c.param) == param;
            EXPECT_EQ(Parameter(param), target ? c.dB : untouched) << param;
        }
    }
}

TEST_F(AudioManagerTest, Play3DReturnsAStoppedLoopingPositionalSourceOnANewObject) {
    auto first = Tone(1.0), second = Tone(1.0);
    AudioManager* m =
        MakeManager({Row(AudioType::Shield, first, 0.7f, "Effects"),
                     Row(AudioType::Shield, second, 0.3f), Row(AudioType::Barrel, half_, 0.5f)});
    engine::audio::AudioSource* s = m->Play3D(AudioType::Shield, true, false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject().name(), "3DSound");
    EXPECT_EQ(s->transform().Parent(), nullptr);
    EXPECT_EQ(s->transform().Position(), engine::Vec3(0.0f));
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(s->playOnWake());
    EXPECT_TRUE(s->loop());
    EXPECT_EQ(s->spatialBlend(), 1.0f);
    // With the random choice off, the first row of the type wins and brings its own volume and
    // group along.
    EXPECT_EQ(s->clip(), first);
    EXPECT_FLOAT_EQ(s->volume(), 0.7f);
    EXPECT_EQ(s->outputAudioMixerGroup(), engine::audio::FindMixerGroup("Effects"));
    EXPECT_TRUE(m->_audioPool.empty()) << "not a pool entry";

    engine::audio::AudioSource* plain = m->Play3D(AudioType::Barrel, false, false);
    EXPECT_FALSE(plain->loop());
    EXPECT_EQ(plain->outputAudioMixerGroup(), m->Mixer) << "a row without group uses Mixer";

    // Counted before the failing request, so that an object created first and then left behind by
    // a missing row would be noticed.
    const std::size_t objects = engine.ObjectCount();
    EXPECT_EQ(m->Play3D(AudioType::Button, true, true), nullptr);
    EXPECT_EQ(engine.ObjectCount(), objects) << "no row: no object either";

    std::map<const engine::audio::Clip*, int> picks;
    for (int i = 0; i < 200; ++i) {
        engine::audio::AudioSource* r = m->Play3D(AudioType::Shield, false, true);
        ++picks[r->clip().get()];
        // Each call makes an object of its own outside the pool, so it is removed here before the
        // next draw. The pick has been counted by then, as the source goes with its object.
        engine.DestroyImmediate(&r->gameObject());
    }
    // The standard deviation for 200 even draws is about 7, so a margin of 30 leaves ample room
    // for chance.
    EXPECT_NEAR(picks[first.get()], 100, 30);
    EXPECT_NEAR(picks[second.get()], 100, 30);
}

// A fade belongs to the sound it was started for: once its entry is taken for another
// sound, it neither writes that sound's volume nor stops it.
TEST_F(AudioManagerTest, AFadeEndsWhenItsEntryIsTakenForAnotherSound) {
    AudioManager* m = MakeManager(
        {Row(AudioType::Button, half_, 1.0f), Row(AudioType::CollectGold, long_, 0.2f)});

    m->Play(AudioType::Button, false, 2.0f, 1.0f);  // the clip ends long before its fade
    // The clip ended at 0.5 s but its fade-in has 1.4 s left, so the entry is free for a new sound
    // while the old fade could still be writing to the source.
    Run(0.6);
    m->Play(AudioType::CollectGold, true);
    ASSERT_EQ(m->_audioPool.size(), 1u);
    engine::audio::AudioSource* source = m->_audioPool[0]->Source;
    // Longer than the rest of the old fade, which would have brought the volume to Button's 1.0 by
    // now.
    Run(2.0);
    EXPECT_FLOAT_EQ(source->volume(), 0.2f) << "the fade-in of Button went on";

    m->Stop(AudioType::CollectGold);
    // Button takes the entry that CollectGold has just left, so the fade-out below starts on the
    // same source.
    m->Play(AudioType::Button);
    int calls = 0;
    m->Stop(AudioType::Button, 2.0f, [&] { ++calls; });  // Button ends before its fade-out
    Run(0.6);
    m->Play(AudioType::CollectGold, true);
    ASSERT_EQ(m->_audioPool.size(), 1u);
    // Runs past the moment when the fade-out would have reached zero and stopped the source.
    Run(2.0);
    EXPECT_TRUE(source->IsPlaying()) << "the fade-out of Button stopped CollectGold";
    EXPECT_FLOAT_EQ(source->volume(), 0.2f);
    // Losing the entry ends the fade but must not swallow the callback, or a caller waiting for
    // the stop would wait forever.
    EXPECT_EQ(calls, 1) << "the stop still reports, once";
}

}  // namespace
