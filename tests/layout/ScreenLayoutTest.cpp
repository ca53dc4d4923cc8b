// Every level on every screen shape, rendered in an offscreen window: the camera keeps the
// stage in view, the top bar sits in the safe area over nothing but sky, and the start
// panel's text lies over empty space. Checked from the rects of the laid-out scene and from
// the pixels of a frame drawn with the panels switched off. Landscape, square and desktop
// windows keep the portrait play area: the stage fills the height, the panels stay whole
// and keep their phone size against the play area. The hint stays in one place on every
// level, on a backing dark enough for its white text.
//
// 390x844 is today's common phone in points; its screen has three pixels a point, and the
// game draws into the full 1170x2532 pixels there, so that is the size rendered: the
// layout works in canvas units and must not depend on how many pixels make one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/App.h"
#include "app/data/UserDataManager.h"
#include "app/play/FluidEmitter.h"
#include "app/play/PlayArea.h"
#include "app/play/SwipeController.h"
#include "app/startup/ContainerManager.h"
#include "app/startup/GameManager.h"
#include "app/startup/Level.h"
#include "app/ui/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Error.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/ScreenSpace.h"
#include "platform/core/Transform.h"
#include "platform/di/Container.h"
#include "platform/display/RenderSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Ui.h"
#include "tests/support/Requirement.h"
#include "tools/common/LevelDataDir.h"

namespace layout_test {
namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using engine::render::Image;

struct ScreenShape {
    int width, height;
    const char* name;
};

void PrintTo(const ScreenShape& s, std::ostream* os) {
    *os << s.name;
}

/// Pixel box, top-left origin, [x0, x1) x [y0, y1).
struct Box {
    int x0, y0, x1, y1;
    bool operator==(const Box&) const = default;
};

// At 540x960 a corner button is 150 of the canvas's 1080 units across: its share of the
// play area's width that no other shape may exceed.
constexpr double kPhoneButtonShare = 150.0 / 1080.0;

/// Relative luminance of an sRGB pixel, 0 to 1.
double Luminance(const std::uint8_t* px) {
    double l = 0;
    const double weight[3] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; ++c) {
        const double v = px[c] / 255.0;
        l += weight[c] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return l;
}

class ScreenLayoutTest : public ::testing::TestWithParam<ScreenShape> {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::log::ClearSinks();
    }

    /// The element's box on screen; the pulsing hint counts at its rest scale.
    Box BoxOf(const engine::ui::UIRect& r) const {
        const engine::ui::Canvas& canvas = *r.canvas();
        const engine::ui::Rect now = r.CanvasRect();
        const Vec2 c = now.center() * canvas.ScaleFactor();
        const Vec2 size = r.gameObject().name() == "TutText" ? r.Size() : now.size;
        const Vec2 half = 0.5f * size * canvas.ScaleFactor();
        const int h = GetParam().height;
        return {static_cast<int>(c.x - half.x), h - static_cast<int>(c.y + half.y),
                static_cast<int>(c.x + half.x), h - static_cast<int>(c.y - half.y)};
    }

    /// The sky behind everything: the camera's gradient at each row (drawn dithered).
    bool IsSky(const Image& image, const engine::graphics::Camera& camera, int x, int y) const {
        const float up = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height);
        const engine::Color sky = glm::mix(camera.ClearBottom(), camera.ClearTop(), up);
        const std::uint8_t* px = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
        for (int c = 0; c < 3; ++c)
            if (std::abs(px[c] - static_cast<int>(sky[c] * 255.0f + 0.5f)) > 4) return false;
        return true;
    }

    /// Share of the box's pixels that show the sky.
    double SkyShare(const Image& image, const engine::graphics::Camera& camera, Box b) const {
        b.x0 = std::max(b.x0, 0);
        b.y0 = std::max(b.y0, 0);
        b.x1 = std::min(b.x1, image.width);
        b.y1 = std::min(b.y1, image.height);
        long long sky = 0, all = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) {
                sky += IsSky(image, camera, x, y);
                ++all;
            }
        return all ? static_cast<double>(sky) / static_cast<double>(all) : 0.0;
    }

    /// Median luminance over the box.
    double MedianLuminance(const Image& image, Box b) const {
        std::vector<double> l;
        for (int y = std::max(b.y0, 0); y < std::min(b.y1, image.height); ++y)
            for (int x = std::max(b.x0, 0); x < std::min(b.x1, image.width); ++x)
                l.push_back(
                    Luminance(&image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4]));
        if (l.empty()) return 1.0;
        std::nth_element(l.begin(), l.begin() + static_cast<long>(l.size() / 2), l.end());
        return l[l.size() / 2];
    }

    void CheckLevel(droplets::App& app, int level);
    std::optional<Box> hint_;  // where the hint stood on the first level
};

bool IsUnder(const engine::Transform& t, const engine::Transform& root) {
    for (const engine::Transform* p = &t; p; p = p->Parent())
        if (p == &root) return true;
    return false;
}

engine::ui::UIRect* RectNamed(engine::Engine& e, const std::string& name) {
    for (auto* r : e.FindAllActive<engine::ui::UIRect>(true))
        if (r->gameObject().name() == name) return r;
    return nullptr;
}

/// The game in a window of `shape`, started on level 1. CTest runs each shape in a process
/// of its own, and that game is kept to the end: unloading the GL driver at exit reads as
/// leaks under LeakSanitizer. One game runs at a time, so a process that goes on to another
/// shape ends the one before.
droplets::App* GameIn(const ScreenShape& shape, std::string& skip) {
    static droplets::App* kept = nullptr;
    static std::string keptShape;
    if (kept && keptShape == shape.name) return kept;
    delete kept;
    kept = nullptr;
    const fs::path data =
        fs::temp_directory_path() / ("layout-" + std::to_string(::getpid()) + "-" + shape.name);
    droplets::PrepareLevelDataDir(1, data);
    droplets::Options o;
    o.dataDir = data;
    o.assetsDir = DROPLETS_SOURCE_ASSETS;
    o.fixedDt = 0.2;  // the opening's second in five frames; nothing moves before the press
    o.seed = 1;
    o.windowWidth = shape.width;
    o.windowHeight = shape.height;
    auto* app = new droplets::App(o);
    try {
        app->Start();
    } catch (const engine::FatalError& e) {
        skip = e.what();
        return nullptr;
    }
    kept = app;
    keptShape = shape.name;
    return app;
}

void ScreenLayoutTest::CheckLevel(droplets::App& app, int level) {
    const ScreenShape shape = GetParam();
    engine::Engine& e = app.engine();
    auto* draw = e.GetSystem<engine::display::RenderSystem>();
    ASSERT_NE(draw, nullptr);
    if (level > 1) {
        // The next level: the player's record moved on, the game scene loaded afresh.
        auto* users = Game::Installers::ContainerManager::MainContainer
                          ->Resolve<Game::Managers::UserDataManager>();
        users->UserData.Progress->Level = level;
        e.LoadScene("Game");
        app.Step();
    }
    // Two frames of the game scene: the camera is framed and the text placed.
    int gameFrames = 0;
    const long long limit = app.frame() + 40;
    while (gameFrames < 2 && app.frame() < limit && app.Step())
        if (e.GetActiveScene() && e.GetActiveScene()->name() == "Game" &&
            e.FindActive<GameManager>())
            ++gameFrames;
    ASSERT_EQ(gameFrames, 2) << "the game scene never came up";
    UIManager* ui = e.FindActive<UIManager>();
    const Level* lvl = e.FindActive<Level>();
    const engine::graphics::Camera* camera = engine::graphics::Camera::main();
    ASSERT_TRUE(ui && lvl && camera);

    // The world alone: every panel off.
    ui->StartUI->SetActive(false);
    app.Step();
    const Image world = draw->renderer().ReadPixels();
    ASSERT_EQ(world.width, shape.width);
    const Vec2 screen(static_cast<float>(shape.width), static_cast<float>(shape.height));
    auto pixel = [&](Vec2 w) {
        const engine::Vec3 p = camera->WorldToScreenPoint(engine::Vec3(w, 0), screen);
        return Vec2(p.x, screen.y - p.y);  // top-left origin
    };

    // The stage in view, and drawn: its spout and its outermost parts (the walls).
    const engine::Transform* rig = camera->transform().Parent();
    const droplets::StageArea area =
        droplets::MeasureStage(*lvl, rig, rig ? rig->Position().y : 0.0f, 0);
    ASSERT_FALSE(area.Empty());
    const Vec2 offset = rig ? Vec2(rig->Position()) : Vec2(0);
    const droplets::PlayPiece *left = &area.pieces.front(), *right = left;
    for (const droplets::PlayPiece& piece : area.pieces) {
        Vec2 corners[4];
        piece.Corners(corners);
        for (const Vec2& c : corners) {
            const Vec2 p = pixel(c + offset);
            EXPECT_TRUE(p.x >= -1 && p.x <= screen.x + 1 && p.y >= -1 && p.y <= screen.y + 1)
                << "a part at (" << piece.center.x << ", " << piece.center.y << ") is cut off";
        }
        if (piece.center.x < left->center.x) left = &piece;
        if (piece.center.x > right->center.x) right = &piece;
    }
    const FluidEmitter* spout = e.FindActive<FluidEmitter>();
    ASSERT_NE(spout, nullptr);
    const Vec2 spoutAt = pixel(Vec2(spout->transform().Position()));
    for (const Vec2 at : {spoutAt, pixel(left->center + offset), pixel(right->center + offset)}) {
        const int x = std::clamp(static_cast<int>(at.x), 0, shape.width - 1);
        const int y = std::clamp(static_cast<int>(at.y), 0, shape.height - 1);
        EXPECT_FALSE(IsSky(world, *camera, x, y)) << "nothing drawn at " << x << ", " << y;
    }

    // The top bar: below the top tenth of the screen (the notch), over nothing but sky,
    // and the spout below it.
    engine::ui::UIRect* hud = RectNamed(e, "HUD");
    ASSERT_NE(hud, nullptr);
    const Box bar = BoxOf(*hud);
    EXPECT_GE(bar.y0, shape.height / 10 - 1);
    EXPECT_GT(SkyShare(world, *camera, bar), 0.995) << "the top bar covers part of the stage";
    EXPECT_GT(spoutAt.y, static_cast<float>(bar.y1)) << "the spout is under the top bar";

    // The start panel's text over empty space.
    for (const char* name : {"TapToPlay", "TutText"}) {
        engine::ui::UIRect* text = RectNamed(e, name);
        ASSERT_NE(text, nullptr) << name;
        EXPECT_GT(SkyShare(world, *camera, BoxOf(*text)), 0.995) << name << " covers the stage";
    }

    // The play area fills the height where the screen is at least as wide as a tablet's:
    // the stage reaches from under the top bar to the safe area's bottom (less the margin).
    const Vec2 matched = engine::MatchedScreen(screen, 0.75f);
    if (screen.x >= 0.75f * screen.y - 1) {
        float top = screen.y, bottom = 0;
        for (const droplets::PlayPiece& piece : area.pieces) {
            Vec2 corners[4];
            piece.Corners(corners);
            for (const Vec2& c : corners) {
                top = std::min(top, pixel(c + offset).y);
                bottom = std::max(bottom, pixel(c + offset).y);
            }
        }
        const Box safe = BoxOf(*RectNamed(e, "SafeArea"));
        const float band = static_cast<float>(safe.y1 - bar.y1);
        EXPECT_GT(bottom - top, 0.8f * band) << "the stage is a strip in the middle of the screen";
    }

    // The hint: in the same place on every level, and on a backing that gives its white
    // text a contrast of at least 4.5:1 (luminance 0.18 or darker behind it).
    ui->StartUI->SetActive(true);
    app.Step();
    const Box hint = BoxOf(*RectNamed(e, "TutText"));
    if (!hint_) hint_ = hint;
    EXPECT_EQ(hint, *hint_) << "the hint moved from where it stood on level 1";
    const Image start = draw->renderer().ReadPixels();
    EXPECT_LT(MedianLuminance(start, hint), 0.18) << "the hint's text is hard to read";

    // Every drawn element of every panel (shown or not) lies inside the screen, and the
    // corner buttons keep their phone size against the play area.
    for (auto* r : e.FindAllActive<engine::ui::UIRect>(true)) {
        const engine::GameObject& obj = r->gameObject();
        if (!r->canvas() ||
            (!obj.GetComponent<engine::ui::Image>() && !obj.GetComponent<engine::ui::Text>()))
            continue;
        const Box b = BoxOf(*r);
        EXPECT_TRUE(b.x0 >= -1 && b.y0 >= -1 && b.x1 <= shape.width + 1 && b.y1 <= shape.height + 1)
            << obj.name() << " lies outside the screen: " << b.x0 << "," << b.y0 << " to " << b.x1
            << "," << b.y1;
    }
    for (const char* name : {"SettingsButton", "RetryButton"}) {
        const Box b = BoxOf(*RectNamed(e, name));
        EXPECT_LE((b.x1 - b.x0) / matched.x, kPhoneButtonShare + 2.0 / matched.x) << name;
    }

    // And the bar itself shows once the match runs.
    e.FindActive<GameManager>()->StartMatch();
    app.Step();
    const Image playing = draw->renderer().ReadPixels();
    EXPECT_LT(SkyShare(playing, *camera, BoxOf(*RectNamed(e, "SettingsButton"))), 0.5);

    // The steered body stays whole in view, dragged as far as it goes either way.
    const SwipeController* swipe = e.FindActive<SwipeController>();
    ASSERT_TRUE(swipe && swipe->ControllingObject);
    engine::input::InputSystem* input = &engine::input::InputSystem::Of(e);
    const Vec2 mid = 0.5f * screen;
    const float startX = swipe->ControllingObject->transform().Position().x;
    for (const float toward : {-1.0f, 1.0f}) {
        input->PointerDown(0, mid);
        app.Step();
        for (int step = 1; step <= 4; ++step) {
            input->PointerMove(0, mid + Vec2(toward * static_cast<float>(step) * screen.x, 0));
            app.Step();
        }
        const float x = swipe->ControllingObject->transform().Position().x;
        EXPECT_GT(toward * (x - startX), 1.0f) << "the drag did not steer the body: x " << x;
        for (const engine::graphics::Renderer* r :
             engine::graphics::ActiveRenderers(app.engine())) {
            if (!IsUnder(r->transform(), swipe->ControllingObject->transform())) continue;
            const engine::graphics::Bounds b = r->bounds();
            for (const float side : {-1.0f, 1.0f}) {
                const Vec2 p = pixel(Vec2(b.center) + side * Vec2(b.extents));
                EXPECT_TRUE(p.x >= -1 && p.x <= screen.x + 1)
                    << r->gameObject().name() << " leaves the screen when steered "
                    << (toward < 0 ? "left" : "right") << ": x " << p.x;
            }
        }
        input->PointerUp(0, input->PointerPosition());
        app.Step();
    }
}

TEST_P(ScreenLayoutTest, EveryLevelFitsTheScreen) {
    std::string skip;
    droplets::App* app = GameIn(GetParam(), skip);
    DROPLETS_REQUIRE(app, "a window with GL: " + skip);
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        CheckLevel(*app, level);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutTest,
                         ::testing::Values(ScreenShape{540, 960, "Phone9x16"},
                                           ScreenShape{1170, 2532, "Phone390x844At3x"},
                                           ScreenShape{720, 1600, "Phone9x20"},
                                           ScreenShape{768, 1024, "Tablet3x4"},
                                           ScreenShape{1280, 720, "Desktop1280x720"},
                                           ScreenShape{1920, 1080, "Desktop1920x1080"},
                                           ScreenShape{1024, 1024, "Square1024"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace layout_test
