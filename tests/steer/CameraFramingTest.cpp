// The camera framing: a stage of a level fills the screen it runs on, width or height
// whichever binds, on narrow phones and on tablets, between the top bar and the bottom of
// the safe area; a shake adds on top of it and a new screen size is framed at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/play/CameraFraming.h"
#include "app/play/CameraShaker.h"
#include "app/startup/Level.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ShapeRenderer.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace {

using engine::Vec2;
using engine::Vec3;
namespace gfx = engine::graphics;

struct CameraFramingTest : ::testing::Test {
    engine::Engine engine{engine::Engine::Config{1.0 / 60, false}};
    engine::input::InputSystem& input = engine::input::Install(engine);
    engine::GameObject* rig = engine.CreateGameObject("CameraRig");
    engine::GameObject* cam = engine.CreateGameObject("Main Camera");
    gfx::Camera* camera = cam->AddComponent<gfx::Camera>();
    CameraFraming* framing = nullptr;
    engine::ui::UIRect* hud = nullptr;
    engine::ui::UIRect* safeArea = nullptr;

    CameraFramingTest() {
        cam->transform().SetParent(&rig->transform(), false);
        cam->transform().SetLocalPosition(Vec3(0, 0, -16));
        camera->isMain = true;
        // A stage 10 m wide (walls at x = +-4.9) and 14 m tall, a little off centre.
        engine::GameObject* level = engine.CreateGameObject("Level");
        level->AddComponent<Level>();
        Part(level, {-4.9f, 1}, {0.2f, 9});    // wall
        Part(level, {4.9f, 1}, {0.2f, 9});     // wall
        Part(level, {0, 5.5f}, {1.5f, 0.9f});  // spout
        Part(level, {0, -6.5f}, {5, 1});       // container
        framing = cam->AddComponent<CameraFraming>();
        framing->Margin = 0.3f;
        engine::GameObject* canvas = engine.CreateGameObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        hud = Band(canvas, "HUD");
        safeArea = Band(canvas, "SafeArea");
    }
    /// A full-width band of the canvas; Reserve sets its edges.
    engine::ui::UIRect* Band(engine::GameObject* canvas, const char* name) {
        engine::GameObject* o = engine.CreateGameObject(name);
        o->transform().SetParent(&canvas->transform(), false);
        auto* r = o->AddComponent<engine::ui::UIRect>();
        r->sizeDelta = {0, 0};
        return r;
    }
    /// The top `top` of the screen under the HUD, the bottom `bottom` below the safe area;
    /// 0 leaves the framing without that panel.
    void Reserve(float top, float bottom) {
        hud->anchorMin = {0, 1 - top};
        hud->anchorMax = {1, 1};
        safeArea->anchorMin = {0, bottom};
        safeArea->anchorMax = {1, 1};
        framing->Hud = top > 0 ? hud : nullptr;
        framing->SafeArea = bottom > 0 ? safeArea : nullptr;
    }
    void Part(engine::GameObject* level, Vec2 at, Vec2 size) {
        engine::GameObject* o = engine.CreateGameObject("Part");
        o->transform().SetParent(&level->transform(), false);
        o->transform().SetLocalPosition(Vec3(at, 0));
        o->AddComponent<gfx::ShapeRenderer>()->size = size;
    }
    /// The stage's box with its margin, on screen (pixels, bottom-left origin).
    std::pair<Vec2, Vec2> OnScreen(Vec2 screen) const {
        const Vec3 a = camera->WorldToScreenPoint(Vec3(-5.3f, -7.3f, 0), screen);
        const Vec3 b = camera->WorldToScreenPoint(Vec3(5.3f, 6.25f, 0), screen);
        return {Vec2(a), Vec2(b)};
    }
};

TEST_F(CameraFramingTest, TheStageFillsTheScreenBetweenTheBarsByWidthOrByHeight) {
    const struct {
        int w, h;
        float hud, safe;  // screen shares under the top bar and below the safe area
        bool widthBinds;
    } screens[] = {{390, 844, 0, 0, true},          {540, 960, 0, 0, true},
                   {720, 1600, 0, 0, true},         {768, 1024, 0, 0, true},
                   {900, 900, 0, 0, false},         {1170, 2532, 0.1f, 0.08f, true},
                   {1000, 1000, 0.12f, 0.1f, false}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " hud " +
                     std::to_string(s.hud) + " safe " + std::to_string(s.safe));
        Reserve(s.hud, s.safe);
        input.SetScreenSize(s.w, s.h);
        engine.Tick();
        const Vec2 screen(static_cast<float>(s.w), static_cast<float>(s.h));
        const float bottom = s.safe * screen.y, top = (1 - s.hud) * screen.y;
        const auto [lo, hi] = OnScreen(screen);
        EXPECT_GE(lo.x, -0.5f);
        EXPECT_GE(lo.y, bottom - 0.5f);
        EXPECT_LE(hi.x, screen.x + 0.5f);
        EXPECT_LE(hi.y, top + 0.5f);
        if (s.widthBinds) {
            EXPECT_NEAR(hi.x - lo.x, screen.x, 1.0f);
            EXPECT_NEAR(lo.y - bottom, top - hi.y, 1.0f) << "not centred between the bars";
        } else {
            EXPECT_NEAR(lo.y, bottom, 1.0f);
            EXPECT_NEAR(hi.y, top, 1.0f);
        }
    }
}

TEST_F(CameraFramingTest, AShakeAddsOnTopAndComesOffAgain) {
    input.SetScreenSize(390, 844);
    auto* shaker = cam->AddComponent<CameraShaker>();
    shaker->Duration = 0.5f;
    engine.Tick();
    // Taken after the first frame, because the framing and not the constructor decides where the
    // camera rests; the shake is measured from here.
    const Vec3 framed = cam->transform().Position();
    EXPECT_NE(framed, Vec3(0, 0, -16)) << "the narrow screen moves the camera back";
    shaker->Shake();
    float largest = 0;
    // 40 frames are 0.667 s, longer than the 0.5 s shake, so the last frames run without it and
    // the camera has to be back in place.
    for (int i = 0; i < 40; ++i) {
        engine.Tick();
        largest = std::max(largest, glm::distance(cam->transform().Position(), framed));
    }
    EXPECT_GT(largest, 0.05f);
    EXPECT_LT(glm::distance(cam->transform().Position(), framed), 1e-4f);
}

TEST_F(CameraFramingTest, ANewScreenSizeIsFramedAtOnce) {
    input.SetScreenSize(540, 960);
    engine.Tick();
    // Both screens in this test are bound by width. At one distance a screen of ratio 0.75 shows
    // more width than one of 0.5625, so the camera can stand nearer, which is a larger z on the
    // negative side.
    const float phone = cam->transform().LocalPosition().z;
    input.SetScreenSize(768, 1024);
    engine.Tick();
    EXPECT_GT(cam->transform().LocalPosition().z, phone) << "a wider screen comes closer";
    const auto [lo, hi] = OnScreen({768, 1024});
    EXPECT_NEAR(hi.x - lo.x, 768.0f, 1.0f);
}

}  // namespace
