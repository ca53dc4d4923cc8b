// Collision-begin events: one per pair of shapes that starts touching, with its point and
// normal; the layer matrix decides which pairs touch at all.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics2d/Scene2D.h"

namespace engine::physics2d::test {
namespace {

// Counts the pair in either order, since an event may name either shape as A.
int EventsBetween(const World& w, ShapeId a, ShapeId b) {
    int n = 0;
    for (const CollisionEvent& e : w.CollisionEvents()) {
        n += (e.shapeA == a && e.shapeB == b) || (e.shapeA == b && e.shapeB == a);
    }
    return n;
}

// A shallow curve of 41 points, 0.5 apart, from x -10 to 10. Its lowest point is at x 6.25 (0.05 /
// 0.008), so a droplet released at x -7 rolls to the right.
std::vector<glm::vec2> Bowl() {  // every vertex is a join between two chain segments
    std::vector<glm::vec2> surface;
    for (int i = -20; i <= 20; ++i) {
        const float x = 0.5f * static_cast<float>(i);
        surface.push_back({x, -0.05f * x + 0.004f * x * x});
    }
    return surface;
}

TEST(Collision, RollingOverChainJoinsBeginsOnce) {
    World w;
    const ShapeId ground = w.CreateEdgeChain(w.CreateBody({}), {}, Bowl());
    ShapeId drop;
    const BodyId b = AddDroplet(w, {-7.0f, 1.0f}, 0.25f, {}, &drop);
    int begins = 0;
    for (int i = 0; i < 240; ++i) {
        w.Step(kDt);
        begins += EventsBetween(w, ground, drop);
    }
    // From x -7 to -3 there are eight segments of 0.5. This guards the count below, which a
    // droplet that stuck where it landed would also meet.
    EXPECT_GT(w.GetPosition(b).x, -3.0f) << "it rolled over several joins";
    // Each segment makes its own contact, so counting contacts instead of shape pairs would give a
    // begin at join after join.
    EXPECT_EQ(begins, 1);
}

// A droplet dropped into a V touches both flanks, which are separate Box2D contacts: two
// chain segments, or two pieces of a concave polygon.
TEST(Collision, LandingOnTwoPiecesAtOnceBeginsOnce) {
    const std::vector<glm::vec2> vee = {{-2.0f, 2.0f}, {0.0f, 0.0f}, {2.0f, 2.0f}};
    // The same V is built both ways, so one droplet and one expected resting height serve both
    // rounds.
    for (bool polygon : {false, true}) {
        World w;
        const BodyId groundBody = w.CreateBody({});
        ShapeId ground;
        if (polygon) {
            const std::vector<glm::vec2> outline = {
                {-2.0f, -1.0f}, {2.0f, -1.0f}, {2.0f, 2.0f}, {0.0f, 0.0f}, {-2.0f, 2.0f}};
            const PolygonResult r = w.CreatePolygon(groundBody, {}, outline);
            ASSERT_EQ(r.pieces, 3);  // no convex pair can share the notch
            ground = r.shape;
        } else {
            ground = w.CreateEdgeChain(groundBody, {}, vee);
        }
        ShapeId drop;
        const BodyId b = AddDroplet(w, {0.0f, 2.0f}, 0.25f, {}, &drop);
        int begins = 0;
        for (int i = 0; i < 120; ++i) {
            w.Step(kDt);
            begins += EventsBetween(w, ground, drop);
        }
        // The flanks rise at 45 degrees, so a circle touching both has its centre at radius times
        // the square root of 2 above the notch: 0.25 * 1.414 = 0.354. Resting there shows that it
        // really touches both pieces.
        EXPECT_NEAR(w.GetPosition(b).y, 0.25f * std::sqrt(2.0f), 0.02f) << "polygon " << polygon;
        EXPECT_EQ(begins, 1) << "polygon " << polygon;
    }
}

TEST(Collision, EachBounceBeginsAgainWithPointAndNormal) {
    World w;
    ShapeId ground, ball;
    // The box is centred at y -0.5 with half height 0.5, so its top lies at y 0, where the contact
    // points are expected.
    AddStaticBox(w, {0.0f, -0.5f}, {5.0f, 0.5f}, {.userData = 11}, &ground);
    AddDroplet(w, {0.0f, 3.0f}, 0.25f, {.restitution = 0.7f, .userData = 22}, &ball);
    int bounces = 0;
    for (int i = 0; i < 240; ++i) {
        w.Step(kDt);
        for (const CollisionEvent& e : w.CollisionEvents()) {
            ++bounces;
            // User data must follow its shape, whichever of the two the event calls A.
            ASSERT_EQ(e.shapeA == ground ? e.userDataA : e.userDataB, 11u);
            ASSERT_EQ(e.shapeA == ball ? e.userDataA : e.userDataB, 22u);
            // The normal points from shape A to shape B, so it is up when the ground is A and down
            // when the ball is.
            const float towardsBall = e.shapeA == ground ? 1.0f : -1.0f;
            EXPECT_NEAR(e.normal.x, 0.0f, 1e-4f);
            EXPECT_NEAR(e.normal.y, towardsBall, 1e-4f);
            EXPECT_NEAR(e.point.x, 0.0f, 1e-3f);
            EXPECT_NEAR(e.point.y, 0.0f, 0.05f);
        }
    }
    EXPECT_GE(bounces, 3);
}

// One shape asking is enough for the pair to be reported; only when neither asks is there no
// event.
TEST(Collision, EventsOnlyForShapesThatAskForThem) {
    struct Case {
        bool groundAsks, dropAsks;
        int expected;
    };
    for (const Case c :
         {Case{true, true, 1}, Case{true, false, 1}, Case{false, true, 1}, Case{false, false, 0}}) {
        World w;
        AddStaticBox(w, {0.0f, -0.5f}, {5.0f, 0.5f}, {.enableContactEvents = c.groundAsks});
        AddDroplet(w, {0.0f, 1.0f}, 0.25f, {.enableContactEvents = c.dropAsks});
        int begins = 0;
        for (int i = 0; i < 120; ++i) {
            w.Step(kDt);
            begins += static_cast<int>(w.CollisionEvents().size());
        }
        EXPECT_EQ(begins, c.expected) << c.groundAsks << c.dropAsks;
    }
}

TEST(Collision, LayerMatrixDecidesWhatTouches) {
    struct Case {
        int groundLayer, dropLayer;
        std::vector<std::pair<int, int>> blocked;
        bool rests;
    };
    // A pair is blocked only by an entry naming both of its layers: {1, 3} and {0, 2} each share
    // one layer with the pair 1 and 2 and leave it touching. A layer can also be blocked against
    // itself.
    const std::vector<Case> cases = {
        {0, 0, {}, true},
        {1, 2, {{1, 2}}, false},
        {1, 2, {{2, 1}}, false},  // the matrix is symmetric
        {1, 2, {{1, 3}, {0, 2}}, true},
        {31, 31, {{31, 31}}, false},
        {4, 4, {{4, 4}, {4, 5}}, false},
    };
    for (const Case& c : cases) {
        World w;
        for (auto [a, b] : c.blocked) w.SetLayersCollide(a, b, false);
        EXPECT_EQ(w.LayersCollide(c.groundLayer, c.dropLayer), c.rests);
        EXPECT_EQ(w.LayersCollide(c.dropLayer, c.groundLayer), c.rests);
        AddStaticBox(w, {0.0f, -0.5f}, {5.0f, 0.5f}, {.layer = std::uint8_t(c.groundLayer)});
        const BodyId b = AddDroplet(w, {0.0f, 1.0f}, 0.25f, {.layer = std::uint8_t(c.dropLayer)});
        int begins = 0;
        for (int i = 0; i < 90; ++i) {
            w.Step(kDt);
            begins += static_cast<int>(w.CollisionEvents().size());
        }
        // A droplet that is held rests at y 0.25 on the floor's top at 0, and one that is let
        // through has fallen below 0 by now, so the sign of y tells them apart.
        EXPECT_EQ(w.GetPosition(b).y > 0.0f, c.rests) << c.groundLayer << "/" << c.dropLayer;
        // A blocked pair must not report a begin either, even though the droplet passes right
        // through the floor.
        EXPECT_EQ(begins, c.rests ? 1 : 0);
    }
}

// A gate places its clones exactly where the droplet that entered it is: the world must part
// them (Box2D v3 alone finds no direction between two circles with one centre).
TEST(Collision, BodiesCreatedOnOnePointPartAndSettleSideBySide) {
    for (int copies : {2, 3, 5}) {
        World w;
        AddStaticBox(w, {0.0f, -0.5f}, {5.0f, 0.5f});
        std::vector<BodyId> drops;
        for (int i = 0; i < copies; ++i) drops.push_back(AddDroplet(w, {0.3f, 1.0f}, 0.22f));
        StepN(w, 240);
        for (int i = 0; i < copies; ++i) {
            for (int j = i + 1; j < copies; ++j) {
                const glm::vec2 d = w.GetPosition(drops[i]) - w.GetPosition(drops[j]);
                // Two circles of radius 0.22 just touch at a distance of 0.44, and 0.4 leaves a
                // little room for the solver's overlap. Checking each pair catches two clones that
                // stay together while the others part.
                EXPECT_GT(std::sqrt(d.x * d.x + d.y * d.y), 0.4f) << copies << " copies";
            }
        }
    }
}

// A sleeping body is not simulated, so a change of the matrix has to reach it and the contact it
// rests on; otherwise it would stay hanging where it slept. The droplet's layer 2 is cut off from
// the upper floor's layer 1 but still meets the lower floor's layer 3.
TEST(Collision, ChangingTheMatrixDropsASleeperThrough) {
    World w;
    AddStaticBox(w, {0.0f, -0.5f}, {5.0f, 0.5f}, {.layer = 1});
    AddStaticBox(w, {0.0f, -5.5f}, {5.0f, 0.5f}, {.layer = 3});
    // Placed exactly at its resting height, radius 0.25 above the floor at 0, so it settles at
    // once and has time to fall asleep.
    const BodyId b = AddDroplet(w, {0.0f, 0.25f}, 0.25f, {.layer = 2});
    StepN(w, 120);
    // Without this the test could pass on a droplet that was still awake and never try the
    // sleeping case.
    ASSERT_FALSE(w.IsAwake(b));
    w.SetLayersCollide(1, 2, false);
    StepN(w, 120);
    // The lower floor's top is at -5.5 + 0.5 = -5, and the radius of 0.25 puts the resting centre
    // at -4.75.
    EXPECT_NEAR(w.GetPosition(b).y, -4.75f, 0.02f);
}

}  // namespace
}  // namespace engine::physics2d::test
