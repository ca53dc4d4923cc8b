/*
 * Exercises the particle system from emission through ageing to its stop action. The fixture
 * builds one silent system whose particles come only from explicit emits or from what a test
 * configures. Time advances in two ways: Simulate steps the system directly by a given number of
 * seconds, while Run ticks the whole engine, which brings in game time and the stop actions that
 * act on the object. Expected counts and positions follow from the configured rates, bursts and
 * lifetimes, with a default lifetime of one second.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/ParticleSystem.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;
using namespace engine::graphics;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct ParticleTest : ::testing::Test {
    Engine engine{Engine::Config{1.0 / 60, false}};
    GameObject* obj = engine.CreateGameObject("Effect");
    ParticleSystem* ps = nullptr;

    ParticleTest() {
        // Graphics goes in before the component is added, so it is in place by the time the
        // particle system wakes.
        graphics::Install(engine);
        // Configure before it wakes, the way a scene file does.
        obj->SetActive(false);
        ps = obj->AddComponent<ParticleSystem>();
        // This must be set before the object is activated below, as waking is what would start
        // playback.
        ps->playOnWake = false;
        ps->rateOverTime = 0;
        ps->startLifetime = 1;
        obj->SetActive(true);
    }
    // Ticks whole frames at the engine's step of 1/60, so 0.5 seconds are 30 frames. Rounding
    // keeps a product just below a whole number from losing a frame.
    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) engine.Tick();
    }
};

}  // namespace

TEST_F(ParticleTest, EmitAddsParticlesUpToThePoolSize) {
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_FALSE(ps->isPlaying());  // emitting does not start playing
    // Five live particles plus five new ones would make ten; the smaller pool caps them at 8.
    ps->maxParticles = 8;
    ps->Emit(5);  // the pool is remade at the next emit, keeping what fits
    EXPECT_EQ(ps->particleCount(), 8);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ps->startLifetime = MinMax(0.5f, 1.0f);
    ps->Emit(50);
    // Lifetimes lie between 0.5 and 1, so at 0.49 everything lives, at 0.74 some have died and at
    // 1.01 nothing is left. The middle check relies on 50 draws not all falling on the same side.
    ps->Simulate(0.49f);
    EXPECT_EQ(ps->particleCount(), 50);
    ps->Simulate(0.25f);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), 50);
    for (const Particle& p : ps->particles()) EXPECT_LT(p.age, p.lifetime);
    ps->Simulate(0.27f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, EmitParamsOverrideColourAndPosition) {
    obj->transform().SetPosition({10, 0, 0});
    ps->shape = EmitShape::Circle;
    ps->radius = 1;
    ps->startColor = {0, 0, 1, 1};
    EmitParams params;
    // The position is given in the object's frame, so with the object at x = 10 it appears at x =
    // 11 in the world.
    params.position = Vec3(1, 2, 0);
    params.startColor = Color32{255, 128, 0, 255};
    ps->Emit(params, 2);
    ASSERT_EQ(ps->particleCount(), 2);
    for (const Particle& p : ps->particles()) {
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(ToColor32(p.color), (Color32{255, 128, 0, 255}));
        ExpectNear(p.position, {1, 2, 0});
        ExpectNear(ps->ToWorld(p.position), {11, 2, 0});
    }
    // Applying the shape spreads them over the circle around the given point.
    params.applyShapeToPosition = true;
    ps->Emit(params, 20);
    float farthest = 0;
    // Starts at 2 to skip the particles placed exactly on the point; this relies on new particles
    // being appended after the existing ones.
    for (int i = 2; i < ps->particleCount(); ++i)
        farthest = std::max(farthest, glm::distance(ps->particles()[i].position, Vec3(1, 2, 0)));
    EXPECT_GT(farthest, 0.1f);
    EXPECT_LE(farthest, 1.0f + 1e-5f);
}

TEST_F(ParticleTest, AWorldPointTakenIntoTheLocalFrameLandsOnThatPoint) {
    // How effects are emitted at a world point: the point in the object's frame.
    obj->transform().SetPosition({-3, 4, 1});
    obj->transform().SetEulerAngles({0, 0, 35});
    obj->transform().SetLocalScale({2, 2, 2});
    const Vec3 world{5, -1, 0};
    EmitParams params;
    // The emit position is read in the object's frame whichever simulation space is set, so one
    // conversion serves both passes.
    params.position = obj->transform().InverseTransformPoint(world);
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        // Emptied before the space changes, so no particle stored in one space is read back as if
        // it were in the other.
        ps->Clear();
        ps->simulationSpace = space;
        ps->Emit(params, 2);
        // The tolerance is looser because the point passes through the inverse transform and back
        // again.
        for (const Particle& p : ps->particles()) ExpectNear(ps->ToWorld(p.position), world, 1e-3f);
    }
}

TEST(Color32Conversion, RoundsAndClampsEachChannel) {
    struct Case {
        // Channels are scaled by 255 and rounded to nearest: 0.5 gives 127.5 and becomes 128, 0.25
        // gives 63.75 and becomes 64. Values outside 0..1 end at 0 or 255.
        Color in;
        Color32 out;
    } cases[] = {{{0, 0.5f, 1, 1}, {0, 128, 255, 255}},
                 {{0.2f, 0.999f, -1, 2}, {51, 255, 0, 255}},
                 {{0.6f / 255, 1.4f / 255, 0.4f, 0.25f}, {1, 1, 102, 64}}};
    for (const Case& c : cases) EXPECT_EQ(ToColor32(c.in), c.out);
    const Color back = ToColor(Color32{255, 0, 51, 255});
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 0);
    EXPECT_FLOAT_EQ(back.z, 0.2f);
    EXPECT_FLOAT_EQ(back.w, 1);
}

TEST_F(ParticleTest, PlayEmitsBurstsAndRateOverEachCycle) {
    ps->duration = 1;
    ps->looping = true;
    // Longer than the whole test, so no particle dies and the count equals everything emitted so
    // far.
    ps->startLifetime = 10;
    ps->bursts = {{0, 12}, {0.5f, 3}};
    ps->rateOverTime = 8;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(0.25f);
    // The burst at time 0 gives 12 and the rate gives 8 * 0.25 = 2.
    EXPECT_EQ(ps->particleCount(), 12 + 2);
    ps->Simulate(0.25f);
    // A step includes its start but not its end: a burst due exactly at 0.5 waits for the next
    // step.
    EXPECT_EQ(ps->particleCount(), 12 + 4);  // the second burst is due at 0.5
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 12 + 8 + 3);
    ps->Simulate(0.25f);  // the next cycle bursts again
    // After 1.25 seconds the rate has given 10, the opening burst has fired twice, and the burst
    // at 0.5 has fired once because the second cycle has not reached it.
    EXPECT_EQ(ps->particleCount(), 2 * 12 + 10 + 3);
    EXPECT_NEAR(ps->time(), 0.25f, 1e-5f);
}

TEST_F(ParticleTest, ANonLoopingSystemStopsAfterItsLastParticle) {
    ps->duration = 0.5f;
    ps->looping = false;
    ps->bursts = {{0, 3}};
    ps->Play();
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->Simulate(0.3f);
    // At 0.6 the duration of 0.5 is over, but the particles live for a second.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // still playing while particles live
    ps->Simulate(0.8f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Simulate(0.8f);
    EXPECT_EQ(ps->particleCount(), 0);  // no second cycle
}

TEST_F(ParticleTest, StopActionDisableSwitchesTheObjectOffWhenTheLastParticleDies) {
    ps->duration = 0.2f;
    ps->looping = false;
    ps->playOnWake = true;
    ps->bursts = {{0, 3}};
    ps->stopAction = StopAction::Disable;
    // The fixture woke the system with playOnWake off, so the object has to be switched off and on
    // for the new setting to take effect.
    obj->SetActive(false);
    obj->SetActive(true);  // as a pool hands it out
    Run(0.1f);
    EXPECT_EQ(ps->particleCount(), 3);
    Run(0.8f);
    // 0.9 seconds have passed by now; the next run takes it to 1.1, past the lifetime.
    EXPECT_TRUE(obj->activeSelf());  // particles still alive (lifetime 1)
    Run(0.2f);
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_EQ(engine.GetSystem<GraphicsSystem>()->ParticleSystemCount(), 0u);

    // Handed out again, it plays afresh.
    obj->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Run(0.1f);
    // Three again, so the burst restarted with the new activation and nothing was left over from
    // the first round.
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleTest, StopLetsParticlesLiveOnThenRunsTheStopAction) {
    ps->stopAction = StopAction::Destroy;
    // The id is kept because obj must not be used once the object is destroyed.
    const int id = obj->Id();
    ps->Play();
    ps->Emit(2);
    ps->Stop();
    // Stop ends playing at once, unlike a cycle that runs out, yet the stop action still waits for
    // the last particle.
    EXPECT_FALSE(ps->isPlaying());
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 2);
    EXPECT_NE(engine.FindObject(id), nullptr);
    Run(0.6f);
    EXPECT_EQ(engine.FindObject(id), nullptr);  // destroyed
}

TEST_F(ParticleTest, ParticlesThatWereOnlyEmittedRunNoStopAction) {
    ps->stopAction = StopAction::Disable;
    ps->Emit(2);
    // The particles outlive nothing here: 1.2 seconds exceed their lifetime, and without a Play
    // their death leaves the object active.
    Run(1.2f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(obj->activeSelf());
}

TEST_F(ParticleTest, GameTimeDrivesTheSimulation) {
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->shape = EmitShape::Point;
    ps->Emit(1);
    Run(0.5f);
    const float y = ps->particles()[0].position.y;
    // Free fall gives -0.5 * g * t^2, about -1.23 at t = 0.5. Stepping at 1/60 can differ from
    // that by about 0.04, which the tolerance covers.
    EXPECT_NEAR(y, -0.5f * 9.81f * 0.25f, 0.05f);
    Time::SetTimeScale(0);
    Run(0.5f);
    EXPECT_EQ(ps->particles()[0].position.y, y);  // held with the game
    // The time scale is set through a static call rather than on this engine, so it is put back to
    // keep later tests from running with time halted.
    Time::SetTimeScale(1);
}

TEST_F(ParticleTest, LocalParticlesFollowTheirObjectWorldOnesStayBehind) {
    ps->startSpeed = 0;
    ps->shape = EmitShape::Point;
    ps->Emit(1);
    ps->simulationSpace = SimulationSpace::Local;
    obj->transform().SetPosition({5, 0, 0});
    ExpectNear(ps->ToWorld(ps->particles()[0].position), {5, 0, 0});
    ps->Clear();
    ps->simulationSpace = SimulationSpace::World;
    ps->Emit(1);
    // The particle was stored in world space while the object stood at x = 5, so moving the object
    // afterwards leaves it there.
    obj->transform().SetPosition({9, 0, 0});
    ExpectNear(ps->ToWorld(ps->particles()[0].position), {5, 0, 0});
}

TEST_F(ParticleTest, ShapesSendParticlesWhereTheySay) {
    ps->startSpeed = 1;
    ps->radius = 0.5f;
    ps->angle = 30;
    for (EmitShape s : {EmitShape::Point, EmitShape::Circle, EmitShape::Cone}) {
        ps->Clear();
        ps->shape = s;
        ps->Emit(200);
        for (const Particle& p : ps->particles()) {
            EXPECT_NEAR(glm::length(p.velocity), 1, 1e-4f);
            EXPECT_LE(glm::length(p.position), 0.5f + 1e-5f);
            if (s == EmitShape::Cone) {
                // The velocity has length 1, so its y part is the cosine of the tilt from +y. The
                // min keeps a value rounded slightly above 1 from turning acos into NaN.
                const float tilt = glm::degrees(std::acos(std::min(p.velocity.y, 1.0f)));
                EXPECT_LE(tilt, 30.01f);  // within the cone around +y
                EXPECT_NEAR(p.position.y, 0, 1e-6f);
            } else {
                EXPECT_EQ(p.velocity.z, 0);  // in the view plane
                EXPECT_EQ(p.position.z, 0);
            }
        }
    }
}

TEST_F(ParticleTest, SizeAndAlphaChangeOverTheLifetime) {
    ps->startSize = 0.4f;
    ps->endSize = 0.5f;
    ps->endAlpha = 0;
    ps->color = {1, 1, 1, 0.5f};
    ps->Emit(1);
    ps->Simulate(0.5f);
    // endSize is a factor on the start size: halfway through life it has gone from 1 to 0.75, and
    // 0.4 * 0.75 = 0.3.
    EXPECT_NEAR(ps->particles()[0].size, 0.3f, 1e-5f);
    EXPECT_NEAR(ps->particles()[0].color.w, 0.5f, 1e-5f);
    std::vector<ParticleVisual> visuals;
    ps->CollectVisuals(visuals);
    ASSERT_EQ(visuals.size(), 1u);
    // The particle's faded alpha of 0.5 times the tint's alpha of 0.5.
    EXPECT_NEAR(visuals[0].color.w, 0.25f, 1e-5f);  // the renderer's tint applied
}

TEST_F(ParticleTest, UpdatingAndReadingAllocateNothingOnceWarm) {
    ps->rateOverTime = 300;
    ps->bursts = {{0, 50}};
    ps->duration = 0.5f;
    ps->startLifetime = MinMax(0.2f, 0.6f);
    ps->Play();
    std::vector<ParticleVisual> visuals;
    // Room for a full pool up front, so filling the list cannot allocate during the count; clear
    // keeps that capacity.
    visuals.reserve(ps->maxParticles);
    ps->Simulate(1.0f / 60);  // warm-up
    EmitParams params;
    params.startColor = Color32{1, 2, 3, 4};
    {
        alloccount::Scope counting;
        for (int frame = 0; frame < 300; ++frame) {
            ps->Emit(params, 2);
            ps->Simulate(1.0f / 60);
            visuals.clear();
            ps->CollectVisuals(visuals);
            (void)ps->bounds();
        }
    }
    EXPECT_EQ(alloccount::Count(), 0u);
    // Confirms that the loop ran with a real load and did not pass merely because nothing was
    // emitted.
    EXPECT_GT(ps->particleCount(), 50);
}
