/*
 * Checks the two ways of showing particle effects: whole objects placed by ParticleManager, and
 * particles added to an existing system by FructuredParticleManager. ParticleManager has two paths
 * that must stay apart: SpawnSplat takes copies from a pool filled on waking, while SpawnParticle
 * makes a new object per call and can destroy it after a time. The fixture tests use a bare
 * template, so pool counts, poses and lifetimes are seen without a particle system. A later test
 * loads the real splat asset to show that finished splats return to the pool. Both managers are
 * reached through a static pointer that is set when they wake.
 */
#include "app/fx/ParticleManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/fx/FructuredParticleManager.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Graphics.h"
#include "platform/pool/ObjectPool.h"

namespace {

using engine::Quat;
using engine::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}
// A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1 and
// its absolute value is compared. The tolerance of 1e-5 on the dot allows an angle of about half a
// degree.
void ExpectSameRotation(const Quat& a, const Quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

// A manager whose splat template is a bare object turned 30 degrees about z.
struct ParticleManagerTest : ::testing::Test {
    // Declared first because the initialisers below use it; members are built in the order of
    // declaration.
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
    engine::GameObject* templ = engine.CreateUnborn("Splat", engine.templateScene());
    engine::GameObject* managers = nullptr;
    ParticleManager* particles = nullptr;

    // The order matters: waking builds the template map and fills the pool, so splat must be set
    // before ActivateNew. The template's 30 degree turn makes a copy that lost its rotation differ
    // from an unturned one.
    ParticleManagerTest() {
        templ->transform().SetEulerAngles(Vec3(0, 0, 30));
        managers = engine.CreateUnborn("Managers", engine.GetActiveScene());
        particles = managers->AddComponent<ParticleManager>();
        particles->splat = templ;
        engine.ActivateNew(*managers);  // wakes it, as a scene load does
    }

    /// Copies of the template that are not in the pool, newest last.
    std::vector<engine::GameObject*> FreshCopies() const {
        // Idle pool copies have the same name but are inactive, so activeSelf tells them apart.
        // Splats handed out by SpawnSplat are therefore listed together with the objects made by
        // SpawnParticle.
        std::vector<engine::GameObject*> out;
        for (const auto& o : engine.objects())
            if (o && !o->IsDestroyed() && o->name() == "Splat(Clone)" && o->activeSelf())
                out.push_back(o.get());
        return out;
    }
    std::size_t Objects() const { return engine.ObjectCount(); }
};

TEST_F(ParticleManagerTest, WakingBuildsTheMapAndPreloadsFiftyInactiveSplats) {
    EXPECT_EQ(ParticleManager::singleton, particles);
    ASSERT_EQ(particles->ParticleObjects.size(), 1u);
    EXPECT_EQ(particles->ParticleObjects.at(0), templ);
    EXPECT_EQ(engine::pool::CopyCount(templ), 50);
    EXPECT_EQ(engine::pool::FreeCount(templ), 50);
}

TEST_F(ParticleManagerTest, SpawnSplatHandsOutPooledCopiesWithTheTemplatesRotation) {
    const Quat tilted = engine::QuatFromEulerDegrees(Vec3(0, 0, 30));
    // Takes exactly the 50 preloaded copies, which leaves none free. The first goes to (0, 1, 0),
    // the point checked as the oldest below.
    for (int i = 0; i < 50; ++i) particles->SpawnSplat(Vec3(i, 1, 0));
    EXPECT_EQ(engine::pool::CopyCount(templ), 50);
    EXPECT_EQ(engine::pool::FreeCount(templ), 0);
    const std::vector<engine::GameObject*> spawned = FreshCopies();
    ASSERT_EQ(spawned.size(), 50u);
    for (engine::GameObject* s : spawned) ExpectSameRotation(s->transform().Rotation(), tilted);

    // With none left the oldest plays again at the new point: no copy is made mid-flood.
    particles->SpawnSplat(Vec3(0, -3, 0));
    EXPECT_EQ(engine::pool::CopyCount(templ), 50);
    int atNewPoint = 0, atOldest = 0;
    for (engine::GameObject* s : FreshCopies()) {
        const Vec3 p = s->transform().Position();
        // Each comparison adds 0 or 1, so the sums count the splats at either point. The other
        // splats stand at x = 1 to 49 and match neither.
        atNewPoint += glm::length(p - Vec3(0, -3, 0)) < 1e-4f;
        atOldest += glm::length(p - Vec3(0, 1, 0)) < 1e-4f;
    }
    EXPECT_EQ(atNewPoint, 1);
    EXPECT_EQ(atOldest, 0) << "the first splat handed out is the one that moved";
}

TEST_F(ParticleManagerTest, SpawnParticleInstantiatesFreshCopiesAndIgnoresKindsWithoutTemplate) {
    const std::size_t before = Objects();
    // The map holds a single template, for splat, so this kind has none. Both calls must return
    // without making an object or failing.
    particles->SpawnParticle(ParticleType::Fracture2, Vec3(1, 2, 3));
    particles->SpawnParticle(ParticleType::Fracture2, Vec3(1, 2, 3), 2.5f);
    EXPECT_EQ(Objects(), before);

    particles->SpawnParticle(ParticleType::splat, Vec3(1, 2, 3));
    EXPECT_EQ(Objects(), before + 1);
    // The unchanged pool counts show that the new object was instantiated directly and not taken
    // from the pool.
    EXPECT_EQ(engine::pool::FreeCount(templ), 50);
    EXPECT_EQ(engine::pool::CopyCount(templ), 50);
    ASSERT_EQ(FreshCopies().size(), 1u);
    ExpectNear(FreshCopies()[0]->transform().Position(), Vec3(1, 2, 3));
}

// Runs each overload through the same checks of position, rotation, parent and lifetime; a new
// overload needs one more row in the table.
TEST_F(ParticleManagerTest, SpawnParticleOverloadsPlaceRotateParentAndTimeTheirCopies) {
    engine::GameObject* holder = engine.CreateGameObject("Holder");
    // The holder is moved and turned so that world and local poses differ. Under an untransformed
    // parent, an overload that mixed them up would still pass.
    holder->transform().SetPosition(Vec3(-4, 1, 0));
    holder->transform().SetEulerAngles(Vec3(0, 0, 45));
    engine::Transform* parent = &holder->transform();
    const Quat rot = engine::QuatFromEulerDegrees(Vec3(10, 20, 0));
    // Overloads without a rotation argument are expected to keep the template's own.
    const Quat root = templ->transform().Rotation();
    const Vec3 p(2, 3, 0);
    // Marks a copy that has no destroy time; the last check of the loop tests just for a value
    // above zero.
    constexpr float kNever = -1;

    struct Case {
        const char* name;
        std::function<void()> spawn;
        Quat rotation;
        engine::Transform* parent;
        float destroyTime;
    };
    ParticleManager& m = *particles;
    const ParticleType s = ParticleType::splat;
    const Case cases[] = {
        {"pos", [&] { m.SpawnParticle(s, p); }, root, nullptr, kNever},
        {"pos, parent, world", [&] { m.SpawnParticle(s, p, parent, Space::World); }, root, parent,
         kNever},
        {"pos, rot", [&] { m.SpawnParticle(s, p, rot); }, rot, nullptr, kNever},
        {"pos, rot, parent", [&] { m.SpawnParticle(s, p, rot, parent); }, rot, parent, kNever},
        {"pos, time, rot", [&] { m.SpawnParticle(s, p, 0.5f, rot); }, rot, nullptr, 0.5f},
        {"pos, time, rot, parent", [&] { m.SpawnParticle(s, p, 0.5f, rot, parent); }, rot, parent,
         0.5f},
        {"pos, time", [&] { m.SpawnParticle(s, p, 0.5f); }, root, nullptr, 0.5f},
        {"pos, time, parent", [&] { m.SpawnParticle(s, p, 0.5f, parent); }, root, parent, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Untimed copies from earlier rows stay alive, so the count is taken anew for each row. It
        // is 4 before the first timed row, and 4 again before the next, because the timed copy is
        // gone by then.
        const std::size_t before = FreshCopies().size();
        c.spawn();
        const std::vector<engine::GameObject*> copies = FreshCopies();
        ASSERT_EQ(copies.size(), before + 1);
        engine::GameObject* copy = copies.back();
        ExpectNear(copy->transform().Position(), p);  // world pose kept under a parent too
        ExpectSameRotation(copy->transform().Rotation(), c.rotation);
        EXPECT_EQ(copy->transform().Parent(), c.parent);
        // The id is kept because the object may be gone after the ticks, when the pointer could no
        // longer be read.
        const int id = copy->Id();
        // The checks fall on ticks 29 and 31, on either side of the 0.5 s limit. Tick 30 lands on
        // the limit itself, where rounding could decide the result.
        for (int i = 0; i < 29; ++i) engine.Tick();  // 0.483 s
        EXPECT_NE(engine.FindObject(id), nullptr);
        for (int i = 0; i < 2; ++i) engine.Tick();  // 0.517 s
        // Compares two truth values: the copy must be gone if it had a destroy time and must still
        // exist if it had none.
        EXPECT_EQ(engine.FindObject(id) == nullptr, c.destroyTime > 0);
    }
}

TEST_F(ParticleManagerTest, ParentSpaceSelfReadsThePositionInTheParentsFrame) {
    engine::GameObject* holder = engine.CreateGameObject("Holder");
    holder->transform().SetPosition(Vec3(1, 2, 0));
    holder->transform().SetEulerAngles(Vec3(0, 0, 90));
    holder->transform().SetLocalScale(Vec3(2, 2, 2));

    // The point is scaled to (0, 2, 0), turned by 90 degrees to (-2, 0, 0) and moved by (1, 2, 0),
    // which gives (-1, 2, 0). Read as a world position it would have stayed at (0, 1, 0).
    particles->SpawnParticle(ParticleType::splat, Vec3(0, 1, 0), &holder->transform(), Space::Self);
    ASSERT_EQ(FreshCopies().size(), 1u);
    engine::GameObject* copy = FreshCopies()[0];
    // One unit up in the parent's frame: turned to -x and scaled by 2.
    ExpectNear(copy->transform().Position(), Vec3(-1, 2, 0));
    EXPECT_EQ(copy->transform().Parent(), &holder->transform());
    // Space::Self applies to the position alone: the world rotation is still the template's 30
    // degrees, without the parent's 90 added.
    ExpectSameRotation(copy->transform().Rotation(), templ->transform().Rotation());
}

TEST_F(ParticleManagerTest, DestroyTimeCountsGameSeconds) {
    particles->SpawnParticle(ParticleType::splat, Vec3(0, 0, 0), 2.5f);
    const int id = FreshCopies().at(0)->Id();
    // 2.5 s are 150 ticks of 1/60 s, so the checks at 149 and 151 avoid the tick on which the time
    // runs out.
    for (int i = 0; i < 149; ++i) engine.Tick();  // 2.483 s
    EXPECT_NE(engine.FindObject(id), nullptr);
    for (int i = 0; i < 2; ++i) engine.Tick();  // 2.517 s
    EXPECT_EQ(engine.FindObject(id), nullptr);
}

TEST(SplatTemplateTest, SplatsPlayOnceSwitchOffAndAreHandedOutAgain) {
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
    engine::graphics::Install(engine);
    engine::assets::SetAssetsRoot(DROPLETS_SOURCE_ASSETS);
    engine::GameObject* splat = engine::Resources::Load(engine, "Templates/Splat");
    ASSERT_NE(splat, nullptr);
    auto* system = splat->GetComponent<engine::graphics::ParticleSystem>();
    ASSERT_NE(system, nullptr);
    // The pool's reuse depends on these two settings of the asset: a system that does not loop
    // comes to an end, and Disable then switches its object off, which makes the copy free again.
    EXPECT_EQ(system->stopAction, engine::graphics::StopAction::Disable);
    EXPECT_FALSE(system->looping);

    engine::GameObject* managers = engine.CreateUnborn("Managers", engine.GetActiveScene());
    managers->AddComponent<ParticleManager>()->splat = splat;
    engine.ActivateNew(*managers);

    ParticleManager::singleton->SpawnSplat(Vec3(0, 1, 0));
    engine.Tick();
    EXPECT_EQ(engine::pool::FreeCount(splat), 49);
    engine::GameObject* live = nullptr;
    // One splat has been handed out and the idle copies are inactive, so the loop can find just
    // one match.
    for (const auto& o : engine.objects())
        if (o && o->name() == "Splat(Clone)" && o->activeSelf()) live = o.get();
    ASSERT_NE(live, nullptr);
    EXPECT_GT(live->GetComponent<engine::graphics::ParticleSystem>()->particleCount(), 0);

    // Allows at most 120 ticks, or 2 s, so a splat that does not stop fails the next check instead
    // of hanging the test.
    for (int i = 0; i < 120 && live->activeSelf(); ++i) engine.Tick();
    EXPECT_FALSE(live->activeSelf()) << "a splat switches itself off when done";
    EXPECT_EQ(engine::pool::FreeCount(splat), 50);

    // The switched-off copies are reused before any new one is made.
    for (int i = 0; i < 50; ++i) ParticleManager::singleton->SpawnSplat(Vec3(i, 0, 0));
    EXPECT_EQ(engine::pool::CopyCount(splat), 50);
    EXPECT_TRUE(live->activeSelf());
    engine.Clear();
}

TEST(FructuredParticleManagerTest, EmitAddsTwoParticlesOfTheColourAtThePointInItsFrame) {
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
    engine::GameObject* host = engine.CreateGameObject("Fracture");
    host->transform().SetPosition(Vec3(2, 0, 0));
    auto* system = host->AddComponent<engine::graphics::ParticleSystem>();
    // With no play on waking and no emission over time, the particles counted below come from Emit
    // alone. Zero start speed keeps them where they were emitted.
    system->playOnWake = false;
    system->rateOverTime = 0;
    system->shape = engine::graphics::EmitShape::Circle;
    system->radius = 0.25f;
    system->startSpeed = 0;
    auto* fractures = host->AddComponent<FructuredParticleManager>();
    fractures->system1 = system;
    // Adding the component does not set the pointer yet; the first tick wakes it.
    EXPECT_EQ(FructuredParticleManager::Singleton, nullptr);
    engine.Tick();
    ASSERT_EQ(FructuredParticleManager::Singleton, fractures);

    // The world point (3, 1, 0) is (1, 1, 0) in the frame of the host, which stands at (2, 0, 0).
    fractures->Emit(Vec3(3, 1, 0), engine::Color(1, 0.5f, 0, 1));
    ASSERT_EQ(system->particleCount(), 2);
    EXPECT_TRUE(system->isPlaying());
    for (const engine::graphics::Particle& p : system->particles()) {
        // Around the point converted into the object's frame, within the shape's radius.
        EXPECT_LE(glm::distance(p.position, Vec3(1, 1, 0)), 0.25f + 1e-5f);
        // Compared as bytes: the green channel of 0.5 is 127.5 on a scale of 255 and rounds to
        // 128.
        EXPECT_EQ(engine::graphics::ToColor32(p.startColor),
                  (engine::graphics::Color32{255, 128, 0, 255}));
    }
    // No tick has passed since the first call, so its two particles are still there and the total
    // is 4.
    fractures->Emit(Vec3(3, 1, 0), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(system->particleCount(), 4);
    // Clearing the engine destroys the manager, which must reset the static pointer so that it
    // does not outlive its object.
    engine.Clear();
    EXPECT_EQ(FructuredParticleManager::Singleton, nullptr);
}

}  // namespace
