// The pointer over colliders through the main camera: hover, press and click.
#include <string>
#include <vector>

#include "platform/graphics/Camera.h"
#include "tests/physics3dcomp/ComponentFixture.h"

namespace physics3dcomp_test {
namespace {

// Feeds mouse and touch events to the input system, ticks the engine and compares the callbacks
// that reach a collider's object. PointerLog writes each callback down as a word, so one
// comparison covers which calls came, how often and in what order. Input is queued before a tick
// and shows up in that tick's calls, with the hover calls ahead of press and release. The log
// keeps growing until Take empties it, so an expectation covers every tick since the previous
// Take.
struct PointerLog : Component, PointerReceiver3D {
    std::vector<std::string> calls;
    Vec3 lastPoint{0};
    void OnMouseEnter(const PointerHit3D&) override { calls.push_back("enter"); }
    void OnMouseOver(const PointerHit3D& h) override {
        calls.push_back("over");
        lastPoint = h.point;
    }
    void OnMouseExit() override { calls.push_back("exit"); }
    void OnMouseDown(const PointerHit3D&) override { calls.push_back("down"); }
    void OnMouseUp() override { calls.push_back("up"); }
    void OnMouseUpAsButton(const PointerHit3D&) override { calls.push_back("click"); }
};

// Puts the main camera 10 m in front of a 2 m box at the origin. The box has no Rigidbody, so it
// stays where the pointer expects it.
class PointerOverColliders : public ComponentTest {
  protected:
    PointerOverColliders() {
        GameObject* cam = engine.CreateGameObject("camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<graphics::Camera>()->isMain = true;
        in.SetScreenSize(1080, 1920);
        physics.SetGravity(Vec3(0));
        GameObject* box = engine.CreateGameObject("box");
        box->AddComponent<BoxCollider>()->size = {2, 2, 2};
        box->GetComponent<BoxCollider>()->Rebuild();
        log = box->AddComponent<PointerLog>();
        collider = box->GetComponent<BoxCollider>();
    }
    std::vector<std::string> Take() {
        auto out = log->calls;
        log->calls.clear();
        return out;
    }
    // Half of the 1080 x 1920 screen set above, so the ray runs down the camera's axis into the
    // box; the other point is far enough out to miss it.
    const Vec2 centre{540, 960};
    const Vec2 aside{100, 1800};
    PointerLog* log = nullptr;
    BoxCollider* collider = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(PointerOverColliders, MouseEntersHoversPressesClicksAndExits) {
    in.MouseMove(centre);
    engine.Tick();
    EXPECT_EQ(Take(), (Calls{"enter", "over"}));
    EXPECT_NEAR(log->lastPoint.z, -1, 1e-3f);  // the box's front face

    engine.Tick();
    // The mouse has not moved, yet "over" comes again: it repeats on each frame of hovering, while
    // "enter" came once.
    EXPECT_EQ(Take(), Calls{"over"});
    in.MouseDown(0, centre);
    engine.Tick();
    EXPECT_EQ(Take(), (Calls{"over", "down"}));
    in.MouseUp(0, centre);
    engine.Tick();
    // The click follows "up" because press and release both happened over the same collider.
    EXPECT_EQ(Take(), (Calls{"over", "up", "click"}));
    in.MouseMove(aside);
    engine.Tick();
    EXPECT_EQ(Take(), Calls{"exit"});
}

TEST_F(PointerOverColliders, ReleaseAwayFromTheColliderIsNoClick) {
    in.MouseDown(0, centre);
    engine.Tick();
    in.MouseMove(aside);
    in.MouseUp(0, aside);
    engine.Tick();
    // The move and the release fall in one frame. The box that took the press still gets its "up"
    // after the "exit", but no "click".
    EXPECT_EQ(Take(), (Calls{"enter", "over", "down", "exit", "up"}));
}

TEST_F(PointerOverColliders, TapEntersPressesClicksAndExitsWhenTheFingerLifts) {
    in.PointerDown(0, centre);
    engine.Tick();
    in.PointerUp(0, centre);
    engine.Tick();
    // This tick has no new input. The finger still counts as over the box in the frame it lifts,
    // so "exit" comes one frame later; a mouse would go on hovering.
    engine.Tick();
    EXPECT_EQ(Take(), (Calls{"enter", "over", "down", "over", "up", "click", "exit"}));
}

TEST_F(PointerOverColliders, SwitchedOffColliderIsNotHit) {
    collider->SetEnabled(false);
    in.MouseMove(centre);
    in.MouseDown(0, centre);
    engine.Tick();
    EXPECT_TRUE(Take().empty());
    collider->SetEnabled(true);
    engine.Tick();
    // The button has been held since the earlier frame, so switching the collider on brings the
    // hover calls but no late "down".
    EXPECT_EQ(Take(), (Calls{"enter", "over"}));
}

}  // namespace
}  // namespace physics3dcomp_test
