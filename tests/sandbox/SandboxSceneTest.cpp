// The authored Sandbox scene, played through the pointer the way a player would.
#include <algorithm>

#include "app/fx/FxTypes.h"
#include "app/fx/RaggdollActivator.h"
#include "app/fx/TableFlipL.h"
#include "app/fx/TableFlipR.h"
#include "app/startup/QuarroSceneManager.h"
#include "app/startup/StartupTypes.h"
#include "platform/anim/Anim.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/SceneFiles.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Ui.h"
#include "tests/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

using engine::GameObject;
using engine::Vec3;

// Loads the scene from the asset folder with the real component types, so these tests also fail
// when the scene's objects are renamed or moved.
class SandboxScene : public SandboxTest {
  protected:
    SandboxScene() {
        droplets::ResetStartupState();
        engine::anim::Install(engine);
        engine::graphics::Install(engine);
        // Component types, assets root and systems all have to be in place before LoadSceneNow at
        // the end builds the scene from its file.
        droplets::RegisterStartupTypes();
        RegisterFxTypes();
        engine::ui::Install(engine);
        engine::assets::SetAssetsRoot(DROPLETS_SOURCE_ASSETS);
        engine::assets::Install(engine);
        // Stand-ins for the opening and game scenes, which need every game folder: code
        // scenes are found before scene files.
        engine.RegisterScene("Opening", [](engine::Scene&) {});
        engine.RegisterScene("Game", [](engine::Scene&) {});
        // The same size ClickAt gives the camera, so projected points and pointer positions share
        // one pixel space.
        in.SetScreenSize(1080, 1920);
        engine.LoadSceneNow("Sandbox");
    }
    ~SandboxScene() override { droplets::ResetStartupState(); }

    // Returns the first live object with exactly this name, skipping empty slots and destroyed
    // objects. A miss is recorded as a test failure that names the object, and null comes back.
    GameObject* Named(const std::string& name) const {
        for (const auto& o : engine.objects())
            if (o && !o->IsDestroyed() && o->name() == name) return o.get();
        ADD_FAILURE() << "no object " << name;
        return nullptr;
    }
    /// Clicks the screen point where `world` is seen.
    void ClickAt(const Vec3& world) {
        const Vec3 s = engine::graphics::Camera::main()->WorldToScreenPoint(world, {1080, 1920});
        const engine::Vec2 p(s.x, s.y);
        // Moves the pointer first, so the press happens where the pointer already is. The Tick
        // between press and release puts them in different frames, as a real click would.
        in.MouseMove(p);
        in.MouseDown(0, p);
        Tick();
        in.MouseUp(0, p);
        Tick();
    }
};

TEST_F(SandboxScene, TappedCharacterFallsAsARagdollOntoTheFloor) {
    auto* ragdoll = Named("Character")->GetComponent<Raggdoll::RaggdollActivator>();
    GameObject* head = Named("Head");
    // Half a second for gravity to show: a head not held by the animation would have dropped by
    // now.
    Tick(30);
    EXPECT_NEAR(head->transform().Position().y, 3.5f, 0.1f);  // held up by the animation
    ClickAt({-5, 2.5f, -0.8f});
    EXPECT_TRUE(ragdoll->isRagdollActive());
    // Three seconds for the body to come down before its height is checked.
    Tick(180);
    EXPECT_LT(head->transform().Position().y, 1.5f);
    EXPECT_GT(head->transform().Position().y, 0.0f);  // on the floor, not through it
    EXPECT_FALSE(Named("Character")->GetComponent<engine::anim::Animator>()->enabled());
}

TEST_F(SandboxScene, NearTableFlipsOnATapAndTheFarOneDoesNot) {
    // Lets the scene run its first frames before anything is clicked.
    Tick(2);
    // Both tables are clicked at the same offset from their own position, so what differs between
    // the two taps is the table and where it stands.
    ClickAt(Named("TableL")->transform().Position() + Vec3(0, 1.1f, -0.8f));
    ClickAt(Named("TableR")->transform().Position() + Vec3(0, 1.1f, -0.8f));
    EXPECT_TRUE(Named("TableL")->GetComponent<TableFlipL>()->open);
    EXPECT_FALSE(Named("TableR")->GetComponent<TableFlipR>()->open);
    // One line for two taps: the far table must not report an opening either.
    EXPECT_EQ(CountLine("you are opening the door"), 1);
    // Gives the hinge half a second to swing to its 80 degrees.
    Tick(30);
    EXPECT_NEAR(engine::EulerDegreesFromQuat(Named("HingeL")->transform().LocalRotation()).z, 80,
                1);
}

TEST_F(SandboxScene, LauncherPutsTheBallOnTheTarget) {
    ClickAt(Named("Launcher")->transform().Position() + Vec3(0, 0, -0.8f));
    GameObject* ball = Named("Ball");
    const Vec3 target = Named("Target")->transform().Position();
    // Tracks the nearest approach over the whole flight, since the ball need not stay at the
    // target once it has arrived.
    float closest = 1e9f;
    // 200 frames are about 3.3 s, enough to outlast the flight.
    for (int i = 0; i < 200; ++i) {  // the flight takes about 2.6 s
        Tick();
        closest = std::min(closest, glm::distance(ball->transform().Position(), target));
    }
    EXPECT_LT(closest, 0.3f);
}

TEST_F(SandboxScene, TappedWallSparksInColour) {
    auto* sparks = Named("Sparks")->GetComponent<engine::graphics::ParticleSystem>();
    Tick(2);
    // No particles before the tap, so those counted after it come from the tap.
    EXPECT_EQ(sparks->particleCount(), 0);
    // Aims 2 units to the side of the wall's centre, so the tap need not hit the middle.
    ClickAt(Named("SparkWall")->transform().Position() + Vec3(2, 0, -0.4f));
    EXPECT_GT(sparks->particleCount(), 0);
}

TEST_F(SandboxScene, ButtonLoadsTheGameThroughTheLoadingView) {
    std::vector<float> progress;
    const engine::Connection heard =
        SceneUtils::QuarroSceneManager::OnProgressChangedCallback().Subscribe(
            [&](float p) { progress.push_back(p); });
    // A panel's rectangle is already in screen pixels, so its centre goes straight to the pointer
    // without the camera projection of ClickAt.
    const auto rect = Named("LoadButton")->GetComponent<engine::ui::UIRect>()->ScreenRect();
    in.MouseDown(0, rect.center());
    Tick();
    in.MouseUp(0, rect.center());
    bool sawLoading = false;
    // Ends when the opening scene is active, or after 400 frames, about 6.7 s, so a stuck load
    // fails the checks below.
    for (int i = 0; i < 400 && SceneUtils::QuarroSceneManager::ActiveScene() != "Opening"; ++i) {
        Tick();
        // Remembers a scene that is active only for part of the loop and gone by the time it ends.
        sawLoading = sawLoading || SceneUtils::QuarroSceneManager::ActiveScene() == "Loading";
    }
    // It loads the opening scene, which composes the services and goes on to the game (a
    // whole run of that is in tests/game).
    EXPECT_TRUE(sawLoading);
    EXPECT_EQ(SceneUtils::QuarroSceneManager::ActiveScene(), "Opening");
    ASSERT_FALSE(progress.empty());
    // Looks for 100 anywhere in the list, so a report that follows the full bar does not fail the
    // test.
    EXPECT_NE(std::find(progress.begin(), progress.end(), 100.0f), progress.end())
        << "the loading view's steps never filled the bar";
}

}  // namespace
}  // namespace sandbox_test
