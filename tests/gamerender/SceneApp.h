#pragma once
// The real game's app on a scene written by a test: the shipped assets copied to a fresh
// folder with the scene beside them, so a test builds the one picture it looks at from the
// game's own templates, materials and camera.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/App.h"
#include "platform/graphics/Camera.h"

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

/// The pixel (top-left origin) of a world point on the plane z = 0, on a screen of the
/// scene apps' default size.
glm::vec2 ToPixel(const engine::graphics::Camera& camera, engine::Vec2 world,
                  engine::Vec2 screen = {540, 960});

/// The app started on `scene` (named `name`), its assets in a temp folder that
/// RemoveSceneFolders removes; null with `skip` set when no window with GL could be opened.
/// Keep a windowed app to the end of the process (release it; see GameRun.cpp): the GL
/// driver's exit reads as leaks.
std::unique_ptr<droplets::App> StartSceneApp(const nlohmann::json& scene, const std::string& name,
                                             const SceneAppOptions& options, std::string& skip);

/// Removes the temp folders of every scene app started so far.
void RemoveSceneFolders();

}  // namespace gamerender_test
