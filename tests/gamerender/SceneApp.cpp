/*
 * Runs the real game app on a JSON scene and reads colours back from its frames. StartSceneApp
 * copies the shipped assets to a temp folder, writes the scene among them and starts the app
 * there; a list shared across the process keeps each folder until RemoveSceneFolders empties it.
 * LookOfScene and ToPixel then give a test the colour to expect and the place to look, and
 * IsLiquidPixel compares the frame with them.
 */
#include "tests/gamerender/SceneApp.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/core/Error.h"
#include "platform/graphics/Material.h"
#include "tests/support/KeepLibraries.h"
#include "tests/support/LiquidPalette.h"
#include "tests/support/Requirement.h"
#include "tests/support/TempDir.h"

namespace gamerender_test {

namespace fs = std::filesystem;

namespace {
std::vector<fs::path>& Folders() {
    static std::vector<fs::path> folders;
    return folders;
}
}  // namespace

// Screen points count y up from the bottom, image rows count down from the top. On a 960-pixel
// screen y = 240 is row 720.
glm::vec2 ToPixel(const engine::graphics::Camera& camera, engine::Vec3 world, engine::Vec2 screen) {
    const engine::Vec3 p = camera.WorldToScreenPoint(world, screen);
    return {p.x, screen.y - p.y};
}

glm::vec2 ToPixel(const engine::graphics::Camera& camera, engine::Vec2 world, engine::Vec2 screen) {
    return ToPixel(camera, engine::Vec3(world, 0), screen);
}

void RequireFrame(const SceneFrame& run, int width) {
    // The skip is settled first: a run without a window has no frame, and the checks below would
    // fail it instead.
    DROPLETS_REQUIRE(run.skipReason.empty(), "a window with GL: " + run.skipReason);
    ASSERT_TRUE(run.failure.empty()) << run.failure;
    ASSERT_EQ(run.frame.width, width);
}

glm::vec3 PixelAt(const engine::render::Image& image, int x, int y) {
    // Four bytes a pixel, rows packed without padding: in a 540-wide image (10, 2) starts at byte
    // (2 * 540 + 10) * 4 = 4360. The caller keeps x and y inside the image.
    const std::uint8_t* px = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {px[0], px[1], px[2]};
}

bool IsLiquidPixel(const SceneFrame& run, int x, int y) {
    return test_support::PaletteDistance(PixelAt(run.frame, x, y), run.liquid) < 12.0f;
}

std::optional<SceneLook> LookOfScene(std::string& failure) {
    const engine::graphics::Camera* camera = engine::graphics::Camera::main();
    auto material = engine::graphics::FindMaterial("Liquid");
    if (!camera || !material) {
        failure = "no camera or no liquid material";
        return std::nullopt;
    }
    return SceneLook{camera, glm::vec3(material->color)};
}

nlohmann::json GameCamera(const char* top, const char* bottom) {
    return {{"id", 1},
            {"name", "Main Camera"},
            {"position", {0, 0, -16}},
            {"components",
             {{{"type", "Camera"},
               {"isMain", true},
               {"fieldOfView", 60},
               {"nearClip", 0.3},
               {"farClip", 200},
               {"clearFlags", "Gradient"},
               {"gradientTop", top},
               {"gradientBottom", bottom}}}}};
}

SceneApp StartSceneApp(const nlohmann::json& scene, const std::string& name,
                       const SceneAppOptions& o, std::string& skip) {
    // The last argument, 0, lets a driver already set in the environment win.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fs::path dir = test_support::MakeTempDir("scene-" + name);
    Folders().push_back(dir);
    const fs::path assets = dir / "assets";
    fs::copy(DROPLETS_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    // The copy above brings the scenes folder, which ofstream would not create. The unnamed stream
    // closes at the end of this statement, so the file is complete before Start reads it.
    std::ofstream(assets / "scenes" / (name + ".json")) << scene.dump(1);
    droplets::Options options;
    options.headless = o.headless;
    options.dataDir = dir / "data";
    fs::create_directories(options.dataDir);
    options.assetsDir = assets;
    options.scene = name;
    options.fixedDt = o.fixedDt;
    options.seed = o.seed;
    options.windowWidth = o.width;
    options.windowHeight = o.height;
    SceneApp app(new droplets::App(options));
    try {
        app->Start();
    } catch (const engine::FatalError& e) {
        skip = e.what();
        (void)app.release();  // a half-opened window is kept, as a working one is
        return nullptr;
    }
    return app;
}

void SceneAppEnd::operator()(droplets::App* app) const {
    // Must precede the delete, which may unload those libraries.
    test_support::KeepLoadedLibrariesMapped();
    delete app;
}

void RemoveSceneFolders() {
    for (const fs::path& dir : Folders()) fs::remove_all(dir);
    Folders().clear();
}

}  // namespace gamerender_test
