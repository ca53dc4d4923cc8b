#pragma once
// A scene built in code, drawn by the render system into one offscreen window shared by
// the whole binary (shader compilation on the software rasteriser is slow); every test
// skips with the reason when no GLES 3.0 context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/display/RenderSystem.h"
#include "platform/graphics/Graphics.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "platform/ui/Ui.h"
#include "tests/support/KeepLibraries.h"
#include "tests/support/Requirement.h"
#include "tests/support/TearDown.h"

namespace rendersys_test {

using namespace engine;
namespace gfx = engine::graphics;

constexpr int kWidth = 270;
constexpr int kHeight = 480;
const Color kBackground = render::Hex(0xF4EBDD);

struct Gl {
    std::unique_ptr<render::Window> window;
    std::unique_ptr<render::Renderer> renderer;
    std::string error;
};

// Kept while the tests run and torn down after the last one (the renderer, then the
// window and its context), so LeakSanitizer sees whether either leaves anything behind.
inline Gl& SharedGl() {
    static Gl* gl = [] {
        Gl* g = new Gl;
        test_support::TearDownAfterTheTests([g] {
            test_support::KeepLoadedLibrariesMapped();
            g->renderer.reset();
            g->window.reset();
        });
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        render::WindowDesc desc;
        desc.width = kWidth;
        desc.height = kHeight;
        desc.vsync = false;
        g->window = render::Window::Open(desc, &g->error);
        if (g->window) g->renderer = render::Renderer::Create(*g->window, {}, &g->error);
        return g;
    }();
    return *gl;
}

/// RGBA 0..255 of a colour.
inline glm::ivec4 Bytes(Color c) {
    return glm::ivec4(glm::round(c * 255.0f));
}
inline bool Near(glm::ivec4 a, glm::ivec4 b, int tolerance) {
    const glm::ivec4 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance && d.w <= tolerance;
}
inline std::string Str(glm::ivec4 c) {
    return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z) + "," +
           std::to_string(c.w) + ")";
}

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Gl& gl = SharedGl();
        DROPLETS_REQUIRE(gl.renderer, "a GLES 3.0 context in an offscreen window: " + gl.error);
        r = gl.renderer.get();
        input::Install(engine).SetScreenSize(kWidth, kHeight);
        renderSystem = &display::Install(engine, {r});
        GameObject* camObject = engine.CreateGameObject("Main Camera");
        camObject->transform().SetPosition({0, 0, -16});
        camera = camObject->AddComponent<gfx::Camera>();
        camera->isMain = true;
        camera->backgroundColor = kBackground;
    }

    /// Runs one frame (the render system draws it) and reads it back.
    render::Image Frame() {
        engine.Tick();
        image = r->ReadPixels();
        return image;
    }
    /// Colour of the last frame where a world point lands.
    glm::ivec4 AtWorld(Vec3 world) const {
        const Vec3 p = camera->WorldToScreenPoint(world, Vec2(kWidth, kHeight));
        return AtScreen(Vec2(p));
    }
    /// Colour of the last frame at a screen pixel (bottom-left origin).
    glm::ivec4 AtScreen(Vec2 pixel) const {
        const int x = static_cast<int>(pixel.x);
        const int y = kHeight - 1 - static_cast<int>(pixel.y);
        const std::uint8_t* px = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        return {px[0], px[1], px[2], px[3]};
    }

    GameObject* Object(const std::string& name, Vec3 position) {
        GameObject* o = engine.CreateGameObject(name);
        o->transform().SetPosition(position);
        return o;
    }
    gfx::ShapeRenderer* Box(Vec3 position, Vec2 size, Color color) {
        auto* s = Object("Box", position)->AddComponent<gfx::ShapeRenderer>();
        s->size = size;
        s->color = color;
        return s;
    }
    /// A square mesh of side `side` in the xy plane, centred on its object.
    static gfx::MeshPtr Square(float side) {
        auto mesh = std::make_shared<gfx::Mesh>();
        const float h = 0.5f * side;
        mesh->positions = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
        mesh->indices = {0, 2, 1, 0, 3, 2};
        mesh->RecalculateBounds();
        return mesh;
    }

    Engine engine{Engine::Config{1.0 / 60.0, false}};
    render::Renderer* r = nullptr;
    display::RenderSystem* renderSystem = nullptr;
    gfx::Camera* camera = nullptr;
    render::Image image;
};

}  // namespace rendersys_test
