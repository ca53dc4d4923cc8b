/*
 * Runs 2D physics inside a real engine, frame by frame, and checks what game code sees of it:
 * transforms, callbacks, queries and the links between colliders and bodies. The fixture gives
 * each of its tests a fresh engine with physics installed, helpers that build balls and boxes, and
 * Run to tick frames. Collider fields are plain data, so the helpers set them first and then call
 * Rebuild to bring the shape up to date. Expected positions come from free fall and simple
 * geometry, with tolerances for the stepping.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics2d/Bodies2D.h"

using namespace engine;
using namespace engine::physics2d;

namespace {
// Sits on either side of an overlap, the trigger's or the visitor's, and counts what that side is
// told.
struct Counter : Component, TriggerReceiver2D {
    int enters = 0, exits = 0;
    void OnAreaEntered(Collider2D&) override { ++enters; }
    void OnAreaLeft(Collider2D&) override { ++exits; }
};
struct Hits : Component, CollisionReceiver2D {
    int hits = 0;
    void OnCollisionBegin(const Collision2D& c) override {
        ++hits;
        // The collision must name an object, not just report that something touched.
        EXPECT_NE(c.gameObject, nullptr);
    }
};

struct Bodies2DTest : ::testing::Test {
    // One step is 1/60 s, so Run(60) is one second of simulated time.
    Engine engine{Engine::Config{1.0 / 60, false}};
    // Declared after the engine because members are initialised in order and Install needs a
    // finished engine.
    Physics2DSystem& physics = physics2d::Install(engine);

    // A dynamic ball. The collider is added with its default radius, so Rebuild has to follow the
    // new one.
    GameObject* Ball(Vec3 p, float r = 0.25f) {
        GameObject* o = engine.CreateGameObject("ball");
        o->transform().SetPosition(p);
        o->AddComponent<Rigidbody2D>();
        auto* c = o->AddComponent<CircleCollider2D>();
        c->radius = r;
        c->Rebuild();
        return o;
    }
    // Has no Rigidbody2D, so it stays where it is put and serves as floor, wall or trigger area.
    GameObject* Box(Vec3 p, Vec2 size, bool trigger = false) {
        GameObject* o = engine.CreateGameObject("box");
        o->transform().SetPosition(p);
        auto* b = o->AddComponent<BoxCollider2D>();
        b->size = size;
        b->isTrigger = trigger;
        b->Rebuild();
        return o;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick();
    }
};
}  // namespace

TEST_F(Bodies2DTest, DynamicBodyFallsAndItsTransformFollowsKeepingZ) {
    GameObject* b = Ball({0, 10, 3});
    Run(60);
    const Vec3 p = b->transform().Position();
    // One second of free fall is 0.5 * 9.81 = 4.905, so y is about 5.1. Moving in 60 steps lands
    // slightly off the formula, hence the tolerance.
    EXPECT_NEAR(p.y, 10 - 0.5 * 9.81, 0.15);
    // The simulation knows only x and y, so writing the body back must leave the depth alone.
    EXPECT_FLOAT_EQ(p.z, 3);
}

TEST_F(Bodies2DTest, TriggersReachBothSidesAfterTheStepAndDeactivationExits) {
    GameObject* area = Box({0, 0, 0}, {4, 4}, true);
    auto* c = area->AddComponent<Counter>();
    GameObject* b = Ball({0, 3, 0});
    auto* bc = b->AddComponent<Counter>();
    // The ball's lower edge starts 0.75 above the area and gets there after about 0.39 s, or 24
    // frames. After 40 frames it has fallen some 2.2, to y 0.8, and is still inside.
    Run(40);
    EXPECT_EQ(c->enters, 1);
    EXPECT_EQ(bc->enters, 1);
    b->SetActive(false);  // its shape goes away while inside
    Run(2);
    // The area must hear of the exit although the ball did not move out of it.
    EXPECT_EQ(c->exits, 1);
}

TEST_F(Bodies2DTest, CollisionsReachListenersOnly) {
    GameObject* floor = Box({0, 0, 0}, {10, 1});
    auto* h = floor->AddComponent<Hits>();
    h->gameObject().GetComponent<BoxCollider2D>()->Rebuild();  // ask for contact events now
    Ball({0, 2, 0});
    // The balls are 1 apart with radius 0.25, so they never touch each other, and each lands on
    // the floor after about 30 frames.
    Ball({1, 2, 0});
    Run(60);
    // One begin for each ball: lying on the floor afterwards must not count again.
    EXPECT_EQ(h->hits, 2);
}

TEST_F(Bodies2DTest, KinematicBodyMovedByItsTransformPushes) {
    GameObject* pusher = engine.CreateGameObject("pusher");
    auto* rb = pusher->AddComponent<Rigidbody2D>();
    rb->bodyType = BodyKind::Kinematic;
    pusher->AddComponent<BoxCollider2D>()->size = {1, 1};
    GameObject* ground = Box({0, -1, 0}, {40, 1});
    (void)ground;
    // The ground's top is at -0.5, so a ball of radius 0.25 starts out resting on it, in the
    // pusher's way.
    GameObject* ball = Ball({2, -0.25f, 0});
    Run(5);
    for (int i = 0; i < 60; ++i) {
        // 0.1 a frame is 6 units per second. The last position is 59 * 0.1 = 5.9.
        pusher->transform().SetPosition({i * 0.1f, 0, 0});
        engine.Tick();
    }
    EXPECT_GT(ball->transform().Position().x, 5.5f);
    // Half a frame's move is the tolerance, so physics may not write back a position one frame
    // old.
    EXPECT_NEAR(pusher->transform().Position().x, 5.9f, 0.05f);
}

TEST_F(Bodies2DTest, ForceAddedBeforeTheBodyExistsActsOnTheNextStep) {
    GameObject* o = engine.CreateGameObject("late");
    // While the object is inactive its components get no body. The force comes after activation
    // but before any step has run.
    o->SetActive(false);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    o->AddComponent<CircleCollider2D>();
    o->SetActive(true);
    rb->AddForce({60, 0});  // 1 kg-ish body: F over one 1/60 s step
    Run(1);
    // 60 over 1/60 s gives a body of mass 1 a speed of 1, so 0.1 leaves room for a mass up to 10.
    EXPECT_GT(rb->velocity().x, 0.1f);
}

TEST_F(Bodies2DTest, EdgePointsReplacedEveryFrameCarryWhatRestsOnThem) {
    GameObject* bar = engine.CreateGameObject("bar");
    auto* edge = bar->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-3, 0}, {0, 0}, {3, 0}});
    GameObject* ball = Ball({0, 0.5f, 0});
    Run(60);
    EXPECT_NEAR(ball->transform().Position().y, 0.25f, 0.05f);
    for (int i = 1; i <= 60; ++i) {
        // The middle point sinks 0.02 a frame, to -1.2 after 60 frames, and the ball has to ride
        // down in the dip.
        edge->SetPoints({{-3, 0}, {0, -i * 0.02f}, {3, 0}});
        engine.Tick();
    }
    EXPECT_NEAR(ball->transform().Position().y, -1.2f + 0.25f, 0.15f);
    edge->SetEnabled(false);
    // Half a second of falling is about 1.2, from roughly -0.95 to below -2.
    Run(30);
    EXPECT_LT(ball->transform().Position().y, -2.0f);
}

TEST_F(Bodies2DTest, StaticColliderFollowsItsObjectAndScales) {
    GameObject* wall = Box({0, 0, 0}, {1, 1});
    wall->transform().SetLocalScale({2, 3, 1});
    wall->GetComponent<BoxCollider2D>()->Rebuild();
    auto* c = wall->GetComponent<BoxCollider2D>();
    // Half the scaled size is 1 by 1.5. This point lies inside only if the scale counts, since the
    // unscaled box ends at 0.5.
    EXPECT_TRUE(c->OverlapPoint({0.9f, 1.4f}));
    // No Rebuild this time: one frame must be enough for the shape to follow.
    wall->transform().SetPosition({5, 0, 0});
    Run(1);
    EXPECT_TRUE(c->OverlapPoint({5.9f, 0}));
    EXPECT_FALSE(c->OverlapPoint({0, 0}));
}

TEST(Bodies2DTwoEngines, EachComponentReachesItsOwnEnginesWorldThroughItsIds) {
    Engine first{Engine::Config{1.0 / 60, false}};
    Physics2DSystem& firstPhysics = physics2d::Install(first);
    Engine second{Engine::Config{1.0 / 60, false}};
    Physics2DSystem& secondPhysics = physics2d::Install(second);
    const auto ball = [](Engine& e) {
        GameObject* o = e.CreateGameObject("ball");
        o->AddComponent<CircleCollider2D>();
        return o->AddComponent<Rigidbody2D>();
    };
    Rigidbody2D* a = ball(first);
    Rigidbody2D* b = ball(second);
    // With equal slots, a lookup by slot alone would find the wrong world. The id itself has to
    // tell the two apart.
    ASSERT_EQ(a->id().index1, b->id().index1);  // the same slot in either world
    const Collider2D* ca = a->gameObject().GetComponent<Collider2D>();
    const Collider2D* cb = b->gameObject().GetComponent<Collider2D>();
    EXPECT_EQ(World::Of(a->id()), &firstPhysics.world());
    EXPECT_EQ(World::Of(cb->shape()), &secondPhysics.world());
    a->SetVelocity({3, 0});
    b->SetVelocity({-2, 0});
    // Different velocities show that neither call reached the other engine's body.
    EXPECT_EQ(a->velocity(), Vec2(3, 0));
    EXPECT_EQ(b->velocity(), Vec2(-2, 0));
    EXPECT_TRUE(ca->OverlapPoint({0, 0}));
    EXPECT_TRUE(cb->OverlapPoint({0, 0}));
}

TEST_F(Bodies2DTest, CollidersLetGoOfTheirBodyWhenItGoesWhereverTheyHaveMoved) {
    GameObject* b = Ball({0, 5, 0});
    auto* rb = b->GetComponent<Rigidbody2D>();
    auto* own = b->GetComponent<CircleCollider2D>();
    GameObject* child = engine.CreateGameObject("child");
    child->transform().SetParent(&b->transform(), false);
    // The child has no Rigidbody2D of its own, so its collider joins the body of its parent.
    auto* moved = child->AddComponent<CircleCollider2D>();
    ASSERT_EQ(moved->attachedRigidbody(), rb);
    child->transform().SetParent(nullptr);  // no longer below the body, still on it
    // The moved collider can no longer be reached through the body's children, yet it must be
    // released too, or it would keep the id of a shape that is gone.
    rb->SetEnabled(false);
    EXPECT_EQ(own->attachedRigidbody(), nullptr);
    EXPECT_EQ(moved->attachedRigidbody(), nullptr);
    EXPECT_TRUE(moved->shape().IsNull());
    rb->SetEnabled(true);  // only what is below it comes back
    EXPECT_EQ(own->attachedRigidbody(), rb);
    EXPECT_EQ(moved->attachedRigidbody(), nullptr);
}

TEST_F(Bodies2DTest, BodySwitchedOffIsWhereItsObjectWentTheMomentItIsSwitchedOn) {
    GameObject* b = Ball({0, 5, 0});
    auto* rb = b->GetComponent<Rigidbody2D>();
    Run(1);
    rb->SetSimulated(false);
    for (float x : {2.0f, 4.0f, 6.0f}) {  // moved by the game while off, frames apart
        b->transform().SetPosition({x, 5, 0});
        Run(1);
        EXPECT_EQ(physics.OverlapPoint({x, 5}), nullptr) << x;
    }
    rb->SetSimulated(true);
    // Asked before any tick, so switching on must itself bring the body to the transform's place.
    EXPECT_EQ(physics.OverlapPoint({6, 5}), b->GetComponent<CircleCollider2D>());
    Run(1);
    EXPECT_NEAR(b->transform().Position().x, 6.0f, 1e-4f);
    EXPECT_LT(b->transform().Position().y, 5.0f);  // and falls from there
}
