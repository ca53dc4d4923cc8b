#pragma once
// The real game's app on a scene written by a test: the shipped assets copied to a fresh
// folder with the scene beside them, so a test builds the one picture it looks at from the
// game's own templates, materials and camera.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/App.h"
#include "platform/graphics/Camera.h"
#include "platform/render/Render.h"

namespace gamerender_test {

/// How the scene is run.
struct SceneAppOptions {
    double fixedDt = 1.0 / 60.0;
    unsigned seed = 1;
    int width = 540, height = 960;
    bool headless = false;
};

/// The game scene's camera (object id 1): 16 m back, 60 degrees, a `top` to `bottom`
/// gradient behind everything.
nlohmann::json GameCamera(const char* top, const char* bottom);

/// The pixel (top-left origin) of a world point, on a screen of the scene apps' default
/// size; a 2D point lies on the plane z = 0.
glm::vec2 ToPixel(const engine::graphics::Camera& camera, engine::Vec3 world,
                  engine::Vec2 screen = {540, 960});
glm::vec2 ToPixel(const engine::graphics::Camera& camera, engine::Vec2 world,
                  engine::Vec2 screen = {540, 960});

/// A frame a scene test looks at: why it could not be taken (no window with GL), what
/// went wrong taking it, the frame, and the liquid's colour (0..1).
struct SceneFrame {
    std::string skipReason, failure;
    engine::render::Image frame;
    glm::vec3 liquid{0.0f};
};

/// For a test's SetUp: skips (fails under CI=true) when the frame could not be taken,
/// fails when taking it went wrong or it is not `width` pixels wide.
void RequireFrame(const SceneFrame& run, int width);

/// A pixel of the frame, 0..255 (top-left origin).
glm::vec3 PixelAt(const engine::render::Image& image, int x, int y);

/// True when the pixel is in the liquid's palette (its colour, lighter or deeper).
bool IsLiquidPixel(const SceneFrame& run, int x, int y);

/// What a frame test measures a running scene's picture by: its main camera and the
/// liquid's colour (0..1).
struct SceneLook {
    const engine::graphics::Camera* camera = nullptr;
    glm::vec3 liquid{0.0f};
};
/// The running scene's look; nullopt with `failure` set when it has no main camera or no
/// liquid material.
std::optional<SceneLook> LookOfScene(std::string& failure);

/// Ends a scene app, window and GL with it, keeping the libraries it loaded mapped: the GL
/// driver's exit would otherwise read as leaks of unknown modules, and LeakSanitizer sees
/// what the game leaves behind.
struct SceneAppEnd {
    void operator()(droplets::App* app) const;
};
/// A scene app, ended with its scope.
using SceneApp = std::unique_ptr<droplets::App, SceneAppEnd>;

/// The app started on `scene` (named `name`), its assets in a temp folder that
/// RemoveSceneFolders removes; null with `skip` set when no window with GL could be opened.
SceneApp StartSceneApp(const nlohmann::json& scene, const std::string& name,
                       const SceneAppOptions& options, std::string& skip);

/// Removes the temp folders of every scene app started so far.
void RemoveSceneFolders();

}  // namespace gamerender_test
