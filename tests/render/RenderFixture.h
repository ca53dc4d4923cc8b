#pragma once
// One offscreen window and renderer shared by the GL tests (shader compilation on the
// software rasteriser takes a while); each test skips with the reason when no GLES 3.0
// context can be made (fails under CI=true).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "platform/core/ScreenSpace.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshBuilders.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "tests/support/KeepLibraries.h"
#include "tests/support/Requirement.h"
#include "tests/support/TearDown.h"

namespace render_test {

using namespace engine::render;
using engine::IconKind;

using Mesh = engine::graphics::Mesh;

/// A mesh drawn through the backend's arrays, as the scene draws its meshes.
inline void DrawMesh(Renderer& r, const Mesh& m, const glm::mat4& model, Color color,
                     DepthTest depth, Lighting lighting = Lighting::Lit) {
    r.DrawMesh(m.positions, m.normals, m.indices, model, color, depth, lighting);
}

/// A polygon at z (right-handed, +z toward the viewer) as the scene draws a polygon shape:
/// flat in its plain colour, or a lit prism reaching back to z - extrude. The mesh builder's
/// prism faces -z, so it is turned round and moved back by half its depth.
inline void DrawPolygon(Renderer& r, std::span<const glm::vec2> outline, float z, Color color,
                        float extrude = 0.0f) {
    const Mesh prism = engine::graphics::MakePolygonPrism(outline, extrude);
    const glm::mat4 model = glm::translate(glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}),
                                           {0.0f, 0.0f, -z + 0.5f * extrude});
    DrawMesh(r, prism, model, color, DepthTest::LessEqual,
             extrude > 0.0f ? Lighting::Lit : Lighting::Unlit);
}

constexpr int kWidth = 270;
constexpr int kHeight = 480;

struct Gl {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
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
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // CTest sets it; direct runs too
        WindowDesc desc;
        desc.width = kWidth;
        desc.height = kHeight;
        desc.vsync = false;
        g->window = Window::Open(desc, &g->error);
        if (g->window) g->renderer = Renderer::Create(*g->window, {}, &g->error);
        return g;
    }();
    return *gl;
}

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Gl& gl = SharedGl();
        DROPLETS_REQUIRE(gl.renderer, "a GLES 3.0 context in an offscreen window: " + gl.error);
        SDL_SetWindowSize(gl.window->Handle(), kWidth, kHeight);
        r = gl.renderer.get();
    }

    /// A camera 10 m in front of the origin looking down -z.
    void SetTestCamera() {
        const glm::vec2 s(r->FrameSize());
        view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
        projection = Perspective(45.0f, s.x / s.y, 0.1f, 100.0f);
        r->SetCamera(view, projection);
    }
    /// Column and row (top row first, as ReadPixels lists them) where a world point lands.
    glm::ivec2 PixelOf(glm::vec3 world) const {
        const glm::vec3 s = WorldToScreen(view, projection, world, r->FrameSize());
        return glm::ivec2(engine::FlipScreenY(glm::vec2(s), static_cast<float>(r->FrameSize().y)));
    }

    Renderer* r = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
};

/// RGBA of one pixel, 0..255.
inline glm::ivec4 At(const Image& img, glm::ivec2 p) {
    const std::uint8_t* px = &img.rgba[(static_cast<size_t>(p.y) * img.width + p.x) * 4];
    return {px[0], px[1], px[2], px[3]};
}

/// Expected 0..255 value of a colour.
inline glm::ivec4 Bytes(Color c) {
    return glm::ivec4(glm::round(c * 255.0f));
}

/// True when every channel of `a` is within `tolerance` of `b`.
inline bool Near(glm::ivec4 a, glm::ivec4 b, int tolerance = 3) {
    const glm::ivec4 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance && d.w <= tolerance;
}

inline std::string Str(glm::ivec4 c) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d,%d,%d)", c.x, c.y, c.z, c.w);
    return text;
}

}  // namespace render_test
