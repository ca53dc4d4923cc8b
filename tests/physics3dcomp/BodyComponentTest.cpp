// Rigidbody and colliders as components: motion, pose sync, switches, layers, events.
#include "tests/physics3dcomp/ComponentFixture.h"

#include "platform/core/Layers.h"

namespace physics3dcomp_test {
namespace {

// Runs Rigidbody and collider components through whole engine frames and checks the poses,
// velocities and callbacks that come out. The tests place objects with the fixture's builders,
// change a transform, switch, layer or body type between ticks, and judge the result after further
// ticks have carried it into the physics world and back. Hits is the collision probe: it appends
// the other object for each OnHit, so a list with exactly one entry also rules out repeats.
struct Hits : Component, CollisionReceiver3D {
    std::vector<GameObject*> others;
    void OnHit(const Collision3D& c) override { others.push_back(c.gameObject); }
};

using BodyComponents = ComponentTest;

TEST_F(BodyComponents, DynamicBodyFallsUnderTheWorldsGravityAndItsObjectFollows) {
    physics.SetGravity({0, -10, 0});
    GameObject* ball = Ball({2, 20, 3});
    Run(60);
    const Vec3 p = ball->transform().Position();
    // Sixty frames make one second, so g t^2 / 2 takes 5 m off 20. Stepping velocity before
    // position falls g dt^2 n(n+1) / 2 = 5.083 m instead, which the tolerance has to cover.
    EXPECT_NEAR(p.y, 20 - 0.5f * 10, 0.2f);
    EXPECT_NEAR(p.x, 2, 1e-4f);
    EXPECT_NEAR(p.z, 3, 1e-4f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -10, 0.2f);
}

TEST_F(BodyComponents, KinematicBodyHoldsStillAndFollowsItsObjectPushingWhatItMeets) {
    GameObject* pusher = Ball({0, 5, 0}, 0.5f, /*kinematic=*/true);
    Run(30);
    EXPECT_EQ(pusher->transform().Position(), Vec3(0, 5, 0));

    Floor();
    GameObject* ball = Ball({3, 0.5f, 0});
    pusher->transform().SetPosition({0, 0.5f, 0});
    Run(2);
    for (int i = 0; i < 60; ++i) {  // 3 m/s towards the ball, one move a frame
        pusher->transform().SetPosition(pusher->transform().Position() + Vec3(0.05f, 0, 0));
        engine.Tick();
    }
    // Sixty moves of 0.05 m end at x = 3. The tolerance is just over one move, so the body may
    // trail its object by a frame but no more.
    EXPECT_NEAR(GetPosition(pusher->GetComponent<Rigidbody>()->id()).x, 3.0f, 0.06f);
    EXPECT_GT(ball->transform().Position().x, 3.8f);  // pushed along ahead of it
}

TEST_F(BodyComponents, MovingADynamicBodysObjectTeleportsTheBody) {
    physics.SetGravity({0, 0, 0});
    GameObject* ball = Ball({0, 0, 0});
    ball->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    Run(30);
    ball->transform().SetPosition({-5, 2, 0});
    Run(1);
    // One frame at the old 1 m/s adds kDt to the new x: the teleport keeps the velocity and does
    // not turn the jump into speed.
    EXPECT_NEAR(ball->transform().Position().x, -5 + kDt, 1e-3f);
    EXPECT_NEAR(ball->transform().Position().y, 2, 1e-4f);
}

TEST_F(BodyComponents, SwitchedOffColliderLetsTheBallThroughAndSwitchedOnCatchesTheNext) {
    GameObject* floor = Floor();
    auto* box = floor->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    GameObject* first = Ball({0, 2, 0});
    Run(60);
    EXPECT_LT(first->transform().Position().y, -1);

    box->SetEnabled(true);
    GameObject* second = Ball({4, 2, 0});
    Run(90);
    EXPECT_NEAR(second->transform().Position().y, 0.5f, 0.05f);
}

TEST_F(BodyComponents, ChildColliderShapesItsParentsBodyAndScalesWithIt) {
    Floor();
    GameObject* body = engine.CreateGameObject("body");
    body->transform().SetPosition({0, 3, 0});
    body->AddComponent<Rigidbody>();
    GameObject* foot = engine.CreateGameObject("foot");
    foot->transform().SetParent(&body->transform(), false);
    foot->transform().SetLocalPosition({0, -1, 0});
    foot->transform().SetLocalScale({2, 2, 2});
    foot->AddComponent<SphereCollider>()->radius = 0.25f;  // 0.5 m at scale 2
    foot->GetComponent<SphereCollider>()->Rebuild();
    EXPECT_EQ(foot->GetComponent<SphereCollider>()->attachedRigidbody(),
              body->GetComponent<Rigidbody>());
    Run(120);
    // The foot's sphere rests on the floor: its centre 0.5 m up, the body 1 m above it.
    EXPECT_NEAR(body->transform().Position().y, 1.5f, 0.05f);
}

TEST_F(BodyComponents, LayerChangeOfTheObjectIsSeenBeforeTheNextStep) {
    Floor();
    GameObject* ball = Ball({0, 0.5f, 0});
    Run(30);
    const int ghost = Layers::SlotOf("Ghost3D");
    physics.IgnoreLayerCollision(0, ghost);
    // The ball already rests on the floor and no Rebuild follows, so the new layer has to end an
    // existing contact by itself.
    ball->SetLayer(ghost);
    Run(60);
    EXPECT_LT(ball->transform().Position().y, -1);
}

TEST_F(BodyComponents, CollisionBeginReachesBothObjectsAfterTheStep) {
    GameObject* floor = Floor();
    auto* floorHits = floor->AddComponent<Hits>();
    GameObject* ball = Ball({0, 1, 0});
    auto* ballHits = ball->AddComponent<Hits>();
    Run(60);
    // The ball lands after about 0.32 s (0.5 m of fall) and rests for the remaining frames, so a
    // single entry means a lasting contact is not reported again.
    EXPECT_EQ(floorHits->others, std::vector<GameObject*>{ball});
    EXPECT_EQ(ballHits->others, std::vector<GameObject*>{floor});
}

TEST_F(BodyComponents, KinematicBodyMadeDynamicFallsFromRest) {
    GameObject* ball = Ball({0, 10, 0}, 0.5f, /*kinematic=*/true);
    auto* rb = ball->GetComponent<Rigidbody>();
    Run(10);
    rb->SetKinematic(false);
    rb->SetVelocity(Vec3(0));
    Run(30);
    EXPECT_NEAR(ball->transform().Position().y, 10 - 0.5f * 9.81f * 0.25f, 0.1f);
}

TEST_F(BodyComponents, DestroyedBodyAndColliderLeaveTheWorld) {
    GameObject* ball = Ball({0, 0, 0});
    // The ids are copied now because the components cannot be asked for them once the object is
    // destroyed.
    const BodyId body = ball->GetComponent<Rigidbody>()->id();
    const ColliderId shape = ball->GetComponent<SphereCollider>()->id();
    ASSERT_TRUE(IsValid(body) && IsValid(shape));
    engine.Destroy(ball);
    Run(1);
    EXPECT_FALSE(IsValid(body));
    EXPECT_FALSE(IsValid(shape));
    // The ray runs through the origin, where the ball was, and the scene holds nothing else, so a
    // hit could only come from a shape left behind.
    EXPECT_FALSE(physics.Raycast({0, 0, -5}, {0, 0, 1}, 10));
}

}  // namespace
}  // namespace physics3dcomp_test
