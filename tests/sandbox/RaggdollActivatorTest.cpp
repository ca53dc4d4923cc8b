// Handing a character from its animation to physics.
#include "app/fx/RaggdollActivator.h"

#include "platform/anim/Anim.h"
#include "platform/core/Layers.h"
#include "tests/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

using namespace engine::physics3d;
using engine::GameObject;
using engine::Vec3;
using Raggdoll::RaggdollActivator;

// Every test calls Build first, since the pointers are null and the lists empty until then. limbs
// and boxes share an index: 0 and 1 start kinematic with their box off, 2 starts under physics
// with its box on.
class RagdollTest : public SandboxTest {
  protected:
    // A root with a capsule (and an animator when asked), two kinematic limbs with their
    // colliders off, and one limb already under physics and moving.
    void Build(bool withAnimator) {
        // Built inactive, so everything wakes at once with its fields filled.
        root = engine.CreateGameObject("Character");
        root->SetActive(false);
        root->transform().SetPosition({0, 5, 0});
        if (withAnimator) {
            animator = root->AddComponent<engine::anim::Animator>();
            animator->SetController({{{"Idle"}}, {}, "Idle"});
        }
        capsule = root->AddComponent<CapsuleCollider>();
        for (int i = 0; i < 3; ++i) {
            GameObject* limb = engine.CreateGameObject("Limb" + std::to_string(i));
            limb->transform().SetParent(&root->transform(), false);
            // Spreads the limbs along x around the root: i = 0, 1, 2 gives local x of -2, 0, 2,
            // all at the root's height of 5.
            limb->transform().SetLocalPosition({2.0f * i - 2, 0, 0});
            auto* rb = limb->AddComponent<Rigidbody>();
            auto* box = limb->AddComponent<BoxCollider>();
            rb->SetKinematic(i < 2);
            box->SetEnabled(i == 2);
            limbs.push_back(rb);
            boxes.push_back(box);
        }
        limbs[2]->SetVelocity({3, 0, 0});
        activator = root->AddComponent<RaggdollActivator>();
        activator->bones = limbs;
        activator->colliders = {boxes.begin(), boxes.end()};
        root->SetActive(true);
        // Keeps each transform the event passes, in order, so a test can check both who was
        // reported and how often. The connection is held in a member because it has to outlast
        // Build.
        deathHeard =
            activator->OnDeath().Subscribe([this](engine::Transform* t) { deaths.push_back(t); });
        Tick(10);
    }

    GameObject* root = nullptr;
    engine::anim::Animator* animator = nullptr;
    CapsuleCollider* capsule = nullptr;
    RaggdollActivator* activator = nullptr;
    std::vector<Rigidbody*> limbs;
    std::vector<BoxCollider*> boxes;
    std::vector<engine::Transform*> deaths;
    engine::Connection deathHeard;
};

TEST_F(RagdollTest, WakingMakesEveryLimbSweep) {
    Build(true);
    // No test call comes between Build and this check, so the mode comes from waking alone, and it
    // covers the kinematic limbs as well as the moving one.
    for (Rigidbody* rb : limbs) EXPECT_EQ(rb->collisionDetectionMode(), CollisionMode::Continuous);
    EXPECT_FALSE(activator->isRagdollActive());
}

TEST_F(RagdollTest, HandsKinematicLimbsToPhysicsAtRestAndTellsOnDeathWithTheRoot) {
    Build(true);
    // Read right before the call with no tick between, so the later comparison can be exact.
    // Gravity changes only y, which is why x is still close to the 3 that Build set.
    const Vec3 moving = limbs[2]->velocity();
    ASSERT_GT(moving.x, 2.9f);
    activator->EnableRagdoll();

    EXPECT_TRUE(activator->isRagdollActive());
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(limbs[i]->isKinematic());
        EXPECT_EQ(limbs[i]->velocity(), Vec3(0));
        EXPECT_EQ(limbs[i]->angularVelocity(), Vec3(0));
    }
    EXPECT_EQ(limbs[2]->velocity(), moving);  // already under physics: left alone
    for (BoxCollider* box : boxes) EXPECT_TRUE(box->enabled());
    EXPECT_FALSE(capsule->enabled());
    // Comparing whole lists checks two things at once: the event fired exactly once, and it
    // carried the root's transform, not a limb's.
    EXPECT_EQ(deaths, std::vector<engine::Transform*>{&root->transform()});

    const float y = limbs[0]->transform().Position().y;
    Tick(30);
    EXPECT_LT(limbs[0]->transform().Position().y, y - 1);  // it falls
}

TEST_F(RagdollTest, SwitchesTheAnimatorOffOnTheNextFrame) {
    Build(true);
    activator->EnableRagdoll();
    // The animator is still on when the call returns; one tick later it is off. Code that runs
    // straight after EnableRagdoll can't count on it being stopped.
    EXPECT_TRUE(animator->enabled());
    Tick();
    EXPECT_FALSE(animator->enabled());
}

TEST_F(RagdollTest, WithoutAnimatorWarnsOnEveryCallAndStillFalls) {
    Build(false);
    activator->EnableRagdoll();
    activator->EnableRagdoll();
    // One warning per call, so two calls give two lines. The missing animator doesn't cut the call
    // short: the checks below find the limbs released and the event sent.
    EXPECT_EQ(CountLine("There's no Animator component assigned."), 2);
    EXPECT_TRUE(activator->isRagdollActive());
    EXPECT_FALSE(limbs[0]->isKinematic());
    EXPECT_EQ(deaths.size(), 2u);  // told again on the repeat
}

TEST_F(RagdollTest, DisableCollisionsMovesOnlyTheColliderObjectsToDeadAI) {
    Build(true);
    activator->DisableCollisions();
    const int dead = engine::Layers::SlotOf("DeadAI");
    for (BoxCollider* box : boxes) EXPECT_EQ(box->gameObject().layer(), dead);
    // The root carries a capsule but isn't in the activator's collider list, so its layer stays as
    // it was. The checks after it show that changing layers neither releases a limb, switches a
    // box on nor marks the ragdoll active.
    EXPECT_NE(root->layer(), dead);
    EXPECT_TRUE(limbs[0]->isKinematic());
    EXPECT_FALSE(boxes[0]->enabled());
    EXPECT_FALSE(activator->isRagdollActive());
    Tick();
    EXPECT_EQ(GetLayer(boxes[2]->id()), dead);  // the world sees it at the next step
}

}  // namespace
}  // namespace sandbox_test
