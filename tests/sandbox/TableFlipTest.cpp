// Hinged props: a click on the prop opens or shuts it when the player is near.
#include "app/fx/TableFlipL.h"
#include "app/fx/TableFlipR.h"

#include "platform/anim/Anim.h"
#include "platform/graphics/Camera.h"
#include "tests/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

using engine::GameObject;
using engine::Vec3;

// One fixture for both props: the class, its controller field and its state names.
template <class Prop>
struct PropKind;
// The primary template above has no body, so a prop type added to Props without its own
// specialization fails to compile instead of running with another prop's names.
template <>
struct PropKind<TableFlipL> {
    static constexpr const char* kOpen = "Lup";
    static constexpr const char* kShut = "Ldown";
    // The two classes name this field differently, FlipL here and FlipR in the other, so the
    // shared fixture can only set it through this function.
    static void SetController(TableFlipL& p, engine::anim::Animator* a) { p.FlipL = a; }
};
template <>
struct PropKind<TableFlipR> {
    static constexpr const char* kOpen = "Rup";
    static constexpr const char* kShut = "Rdown";
    static void SetController(TableFlipR& p, engine::anim::Animator* a) { p.FlipR = a; }
};

template <class Prop>
class TableFlipTest : public SandboxTest {
  protected:
    using Kind = PropKind<Prop>;

    TableFlipTest() {
        GameObject* cam = engine.CreateGameObject("camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::graphics::Camera>()->isMain = true;
        in.SetScreenSize(1080, 1920);
        player = engine.CreateGameObject("Player");
        // The prop: a box under the screen's centre, with its controller.
        GameObject* o = engine.CreateGameObject("Table");
        o->AddComponent<engine::physics3d::BoxCollider>()->size = {2, 2, 2};
        o->GetComponent<engine::physics3d::BoxCollider>()->Rebuild();
        animator = o->AddComponent<engine::anim::Animator>();
        // Starts in Idle, which is neither the open nor the shut state, so a test can tell a prop
        // that never flipped from one that was opened and shut again.
        animator->SetController({{{"Idle"}, {Kind::kOpen}, {Kind::kShut}}, {}, "Idle"});
        prop = o->AddComponent<Prop>();
        Kind::SetController(*prop, animator);
        prop->Player = player;
    }
    // The prop keeps its default position, so moving the player along z alone sets the distance
    // between them.
    void PlayerAt(float distance) { player->transform().SetPosition({0, 0, distance}); }
    // Press and release get a frame each. The button is up again when this returns, so the next
    // Click is a new press and not a held one.
    void Click() {
        in.MouseDown(0, centre);
        Tick();
        in.MouseUp(0, centre);
        Tick();
    }
    long Opened() const { return CountLine("you are opening the door"); }
    long Closed() const { return CountLine("you are closing the door"); }

    // Half of the 1080 by 1920 screen size set in the constructor; the two must change together
    // for clicks to stay on the centre.
    const engine::Vec2 centre{540, 960};
    GameObject* player = nullptr;
    engine::anim::Animator* animator = nullptr;
    Prop* prop = nullptr;
};

using Props = ::testing::Types<TableFlipL, TableFlipR>;
TYPED_TEST_SUITE(TableFlipTest, Props);

TYPED_TEST(TableFlipTest, ClickOpensOnlyWhileThePlayerIsCloserThan15) {
    struct Case {
        float distance;
        bool opens;
    };
    // The order runs from far to near because a click that opens leaves the prop open. With 14.9
    // first, the clicks at 20 and 15 would find it open already. The case at 15 pins the limit as
    // exclusive.
    for (Case c : {Case{20, false}, Case{15, false}, Case{14.9f, true}}) {
        this->PlayerAt(c.distance);
        this->Click();
        EXPECT_EQ(this->prop->open, c.opens) << "player " << c.distance << " away";
    }
    EXPECT_EQ(this->Opened(), 1);
    EXPECT_EQ(this->animator->CurrentStateName(), TestFixture::Kind::kOpen);
}

TYPED_TEST(TableFlipTest, TwoClicksOpenAndShutWithALineAndAStateEach) {
    this->PlayerAt(3);
    this->Click();
    EXPECT_TRUE(this->prop->open);
    EXPECT_EQ(this->animator->CurrentStateName(), TestFixture::Kind::kOpen);
    this->Click();
    EXPECT_FALSE(this->prop->open);
    EXPECT_EQ(this->animator->CurrentStateName(), TestFixture::Kind::kShut);
    EXPECT_EQ(this->Opened(), 1);
    EXPECT_EQ(this->Closed(), 1);
}

TYPED_TEST(TableFlipTest, PropAuthoredOpenStartsShutAndTheFirstClickOpens) {
    // Set before the first Tick, as a value stored with the scene would be, so the prop's first
    // frame has something to overwrite.
    this->prop->open = true;
    this->PlayerAt(3);
    this->Tick();  // its first frame
    EXPECT_FALSE(this->prop->open);
    this->Click();
    EXPECT_TRUE(this->prop->open);
    // The reset on the first frame must be silent: shutting an authored-open prop that way writes
    // no closing line.
    EXPECT_EQ(this->Closed(), 0);
}

TYPED_TEST(TableFlipTest, HoverWithoutClickOrWithoutPlayerChangesNothing) {
    this->PlayerAt(3);
    this->in.MouseMove(this->centre);
    this->Tick(5);
    EXPECT_FALSE(this->prop->open);

    // The distance check has no player to measure from now, so the click must be ignored rather
    // than fail.
    this->prop->Player = nullptr;
    this->Click();
    EXPECT_FALSE(this->prop->open);
    // Neither count can be negative, so a sum of 0 means no line of either kind, from the hover or
    // from the click.
    EXPECT_EQ(this->Opened() + this->Closed(), 0);
    EXPECT_EQ(this->animator->CurrentStateName(), "Idle");
}

}  // namespace
}  // namespace sandbox_test
