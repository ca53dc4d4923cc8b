// The moments the game scene makes of play: a bar's break shakes the camera, bursts splats
// along the bar, asks for the break sound and a success pulse, and sends its pieces down in
// front of the glass; gate entries sound spaced notes.
#include <algorithm>

#include "app/audio/AudioGroups.h"
#include "app/audio/AudioManager.h"
#include "app/fx/BreakBurst.h"
#include "app/play/BreakMoment.h"
#include "app/play/CameraShaker.h"
#include "app/play/FallingPiece.h"
#include "app/play/GateChime.h"
#include "app/play/LevelBackground.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/haptics/Haptics.h"
#include "tests/play/PlayFixture.h"

namespace play_test {
namespace {

class MomentsTest : public PlayTest {
  protected:
    MomentsTest() {
        // In front of `::` only namespaces and types are looked up, so `engine::` names the
        // namespace here although the fixture also has a member called engine.
        engine::haptics::SetBackend(haptics);
        engine::haptics::SetHapticsActive(engine, true);
        // Inactive: its draining routines never run, so the counters show every request.
        GameObject* audio = Object("Audio");
        audio->SetActive(false);
        groups = audio->AddComponent<AudioGroups>();
        GameObject* cam = Object("Main Camera", Vec3(0, 0, -16));
        camera = cam->AddComponent<gfx::Camera>();
        camera->isMain = true;
        shaker = cam->AddComponent<CameraShaker>();
    }
    // SetBackend takes no engine, so the recorder is not tied to this test's engine and has to be
    // taken out by hand.
    ~MomentsTest() override { engine::haptics::SetBackend(nullptr); }

    // Counts by the name given to pool copies. The template is called plain "Splat" and copies
    // waiting in the pool are switched off, so neither is counted.
    int ActiveSplats() const {
        int n = 0;
        for (const auto& o : engine.objects())
            if (o && !o->IsDestroyed() && o->activeSelf() && o->name() == "Splat(Clone)") ++n;
        return n;
    }

    std::shared_ptr<engine::haptics::RecordingBackend> haptics =
        std::make_shared<engine::haptics::RecordingBackend>();
    AudioGroups* groups = nullptr;
    gfx::Camera* camera = nullptr;
    CameraShaker* shaker = nullptr;
};

TEST_F(MomentsTest, ABreakShakesBurstsSoundsAndPulsesOnce) {
    Stage s = Container(0, 3, true, LevelRoot(std::nullopt));
    auto* background = s.root->AddComponent<LevelBackground>();
    background->Top = {0.56f, 0.79f, 0.9f, 1};  // a pale sky: its confetti is vivid
    auto* burst = Object("Burst")->AddComponent<BreakBurst>();
    burst->Glass = Object("Glass")->AddComponent<gfx::ParticleSystem>();
    burst->Confetti = Object("Confetti")->AddComponent<gfx::ParticleSystem>();
    for (gfx::ParticleSystem* p : {burst->Glass, burst->Confetti}) {
        // Nothing may play before the break, or the particle counts below would include more than
        // the burst. The two-second life keeps the whole burst alive until it is counted.
        p->playOnWake = false;
        p->simulationSpace = gfx::SimulationSpace::World;
        p->startLifetime = 2.0f;
    }
    // Hangs under the bar's broken replacement, which starts switched off, so the piece does not
    // fall until the break shows it.
    GameObject* piece = Object("Piece", Vec3(1, 0, 0), s.broken);
    piece->AddComponent<FallingPiece>();
    piece->AddComponent<gfx::ShapeRenderer>();
    Particles();
    auto* moment = Object("Moments")->AddComponent<BreakMoment>();
    moment->AudioGroups = groups;
    // Particles() has to come first: the singleton read here is the manager it makes.
    moment->ParticleManager = ParticleManager::singleton;
    moment->Shaker = shaker;
    moment->Splats = 7;
    moment->Burst = burst;
    Tick();
    EXPECT_EQ(moment->Moments(), 0);
    EXPECT_EQ(ActiveSplats(), 0);

    // Set by hand to the container's target of 3, so the break needs no droplets and comes at a
    // known frame.
    s.counter->count = 3;  // full: the bar breaks on the counter's next update
    Tick(2);
    EXPECT_EQ(moment->Moments(), 1);
    EXPECT_EQ(ActiveSplats(), 7);
    EXPECT_EQ(burst->Glass->particleCount(), burst->GlassPieces);
    ASSERT_EQ(burst->Confetti->particleCount(), burst->ConfettiPieces);
    const gfx::Color32 sky = gfx::ToColor32(BreakBurst::Vivid(background->Top));
    const auto confetti = burst->Confetti->particles();
    // One match is enough, because the confetti mixes several colours. The expected one goes
    // through the same Vivid and ToColor32 steps.
    EXPECT_TRUE(std::any_of(confetti.begin(), confetti.end(), [&](const gfx::Particle& p) {
        return gfx::ToColor32(p.startColor) == sky;
    })) << "confetti in the level's colours";
    EXPECT_EQ(groups->countShot, 1);
    EXPECT_TRUE(haptics->played.empty());
    EXPECT_EQ(haptics->patterns,
              std::vector<engine::haptics::Pattern>{engine::haptics::Pattern::Break})
        << "the break's own pattern, once";
    const Vec3 rest(0, 0, -16);
    EXPECT_GT(glm::distance(camera->transform().Position(), rest), 1e-3f) << "the camera shakes";
    EXPECT_LT(piece->transform().Position().z, -0.5f) << "the piece falls in front";

    TickSeconds(3);
    EXPECT_EQ(moment->Moments(), 1) << "one moment a break";
    EXPECT_EQ(groups->countShot, 1);
    EXPECT_LT(glm::distance(camera->transform().Position(), rest), 1e-5f) << "the shake is off";
}

TEST_F(MomentsTest, AFallingPieceKeepsItsColourBeforeItFades) {
    GameObject* piece = Object("Piece");
    piece->SetActive(false);
    auto* fall = piece->AddComponent<FallingPiece>();
    fall->FadeTime = 1.0f;
    fall->HoldShare = 0.5f;
    auto* shape = piece->AddComponent<gfx::ShapeRenderer>();
    piece->SetActive(true);
    // The piece holds its colour for half of its one-second fade, then fades evenly: at 0.75 s it
    // is halfway through the rest, so alpha is 0.5. One frame is worth about 0.033 there, just
    // over the tolerance.
    const struct { float at, alpha; } cases[] = {{0.25f, 1.0f}, {0.5f, 1.0f}, {0.75f, 0.5f}};
    float t = 0;
    for (const auto& c : cases) {
        TickSeconds(c.at - t);
        t = c.at;
        EXPECT_NEAR(shape->color.w, c.alpha, 0.03f) << c.at;
    }
    // Brings the total to 1.05 s, past the fade's end.
    TickSeconds(0.3f);
    EXPECT_FALSE(piece->activeSelf()) << "gone once faded";
}

TEST_F(MomentsTest, GateEntriesSoundNotesSpacedAQuarterSecondApart) {
    Gate(3, Vec3(0, 2, 0));
    Gate(2, Vec3(0, -1, 0));
    Spout(12, 0.05f, Vec3(0, 4, 0));
    auto* sound = Object("Sound")->AddComponent<Game::Audio::AudioManager>();
    sound->AllAudioTypes.push_back(
        {Game::Audio::AudioType::CollectGold,
         std::make_shared<engine::audio::Clip>(std::vector<std::int16_t>(4410, 1000), 1, 44100),
         1.0f,
         {}});
    auto* chime = Object("Chime")->AddComponent<GateChime>();
    chime->AudioManager = sound;
    std::vector<double> notes;
    double t = 0;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        // Comparing the count before and after a single frame dates each note to the frame that
        // sounded it.
        const int before = chime->Chimes();
        TickSeconds(1.0f / 60);
        t += 1.0 / 60;
        if (chime->Chimes() > before) notes.push_back(t);
        // True only in the frame of the first note, before later notes can change the pooled
        // source's pitch. Droplets meet the 3x gate first, since it hangs higher.
        if (notes.size() == 1 && chime->Chimes() > before) {
            ASSERT_EQ(sound->_audioPool.size(), 1u);
            EXPECT_FLOAT_EQ(sound->_audioPool[0]->Source->pitch(), GateChime::PitchFor(3))
                << "the first note is the 3x gate's";
            EXPECT_TRUE(sound->IsPlaying(Game::Audio::AudioType::CollectGold));
        }
    }
    // Twelve droplets through the 3x, 36 through the 2x: 48 entries, a few notes.
    EXPECT_EQ(Droplets().size(), 72u);
    // Stops the test here if there are too few notes, since front() and back() below need at least
    // one.
    ASSERT_GE(notes.size(), 4u) << "entries sound";
    for (std::size_t i = 1; i < notes.size(); ++i)
        EXPECT_GE(notes[i] - notes[i - 1], chime->NoteSpacing - 1e-6) << "note " << i;
    // With a note for each of the 48 entries, a quarter second apart, the chimes would need almost
    // 12 s and still be sounding when the four-second loop ends.
    EXPECT_LE(notes.back() - notes.front(), 3.0) << "no backlog plays on after the flood";
}

TEST(GateChimePitch, RisesByThePentatonicScaleWithTheFactor) {
    const struct {
        int factor;
        // Semitones above the base note. Factors 1 and 2 share the base, each further factor
        // climbs one step of the scale, and from 10 on the pitch stays at 19. For 8x that is
        // 2^(14/12), about 2.24 times the base pitch.
        int semitones;
    } cases[] = {{1, 0}, {2, 0}, {3, 2}, {4, 4}, {5, 7}, {6, 9}, {8, 14}, {10, 19}, {50, 19}};
    for (const auto& c : cases)
        EXPECT_NEAR(GateChime::PitchFor(c.factor), std::exp2(c.semitones / 12.0), 1e-5) << c.factor;
}

}  // namespace
}  // namespace play_test
