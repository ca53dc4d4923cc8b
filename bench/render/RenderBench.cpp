// The render stage of a game-like frame against its targets:
//   bench_render [--frames M]
// builds a level-sized scene in code (backdrop, walls, gates, a bar, labels, a panel) in an
// offscreen 540 x 960 window, adds 1,000 and then 5,000 droplets in view, and draws M
// frames of each through the scene renderer. It reports the CPU time of the render stage
// (scene walk, recording and submission; this thread's CPU time), once into a renderer
// that records without GL and once through GL, and the draw calls of a frame. GPU time is
// not counted: the rasteriser here is software, its time says nothing of a phone's.
// Lines starting with '@' are for scripts/bench.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/display/SceneRenderer.h"
#include "platform/graphics/Graphics.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "platform/ui/Ui.h"

namespace {

using namespace engine;
namespace gfx = engine::graphics;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kWarmUpFrames = 30;
constexpr double kTargetSubmitMs = 1.0;  // CPU submission of a 5,000-droplet frame

double ThreadMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int IntArg(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

GameObject* Object(Engine& e, const char* name, Vec3 position) {
    GameObject* o = e.CreateGameObject(name);
    o->transform().SetPosition(position);
    return o;
}

gfx::ShapeRenderer* Shape(Engine& e, Vec3 position, Vec2 size, Color color,
                          gfx::MaterialPtr material = nullptr) {
    auto* s = Object(e, "Shape", position)->AddComponent<gfx::ShapeRenderer>();
    s->size = size;
    s->cornerRadius = 0.2f;
    s->color = color;
    s->material = std::move(material);
    return s;
}

void Label(Engine& e, Vec3 position, const char* text, float size) {
    auto* t = Object(e, "Label", position)->AddComponent<gfx::TextLabel>();
    t->text = text;
    t->fontSize = size;
    t->outlineColor = render::Hex(0x1D3557);
    t->outlineWidth = 0.12f;
}

/// What a level frame draws besides the droplets, about as much as the first levels.
void BuildLevel(Engine& e) {
    GameObject* camObject = Object(e, "Main Camera", {0, 0, -16});
    auto* cam = camObject->AddComponent<gfx::Camera>();
    cam->isMain = true;
    cam->clearFlags = gfx::CameraClearFlags::Gradient;
    Shape(e, {0, 0, 1}, {9, 17}, render::Hex(0xF4EBDD));  // the play area's backdrop
    for (float x : {-4.9f, 4.9f}) Shape(e, {x, 1.8f, 0}, {0.25f, 9}, render::Hex(0x8D99AE));
    auto gate = gfx::MakeMaterial({0.18f, 0.8f, 0.44f, 0.45f}, "Gate");
    gate->blendMode = gfx::BlendMode::Alpha;
    gate->renderQueue = gfx::kQueueTransparent;
    const char* gateLabels[] = {"2x", "3x", "2x", "5x"};
    for (int i = 0; i < 4; ++i) {
        const Vec3 at{-3.0f + 2.0f * i, 2.0f - 1.5f * (i % 2), 0};
        Shape(e, at, {1.8f, 0.9f}, Color(1), gate);
        Label(e, at + Vec3(0, 0, -0.1f), gateLabels[i], 0.75f);
    }
    Shape(e, {0, 5.7f, 0}, {1.6f, 0.9f}, render::Hex(0x2B3A55));  // spout
    Label(e, {0, 5.7f, -0.1f}, "30", 0.55f);
    auto glass = gfx::MakeMaterial({0.85f, 0.95f, 1.0f, 0.28f}, "Glass", gfx::MaterialRole::Holder);
    glass->blendMode = gfx::BlendMode::Alpha;
    glass->renderQueue = gfx::kQueueTransparent;
    Shape(e, {0, -4.8f, 0.3f}, {5, 3.6f}, Color(1), glass);
    Label(e, {0, -3.55f, -0.2f}, "0/45", 0.9f);
    auto* bar = Object(e, "Bar", {0, -6.6f, 0})->AddComponent<gfx::MeshRenderer>();
    bar->mesh = std::make_shared<gfx::Mesh>(gfx::MakeRoundedRectSlab({6, 0.4f}, 0.1f, 0.5f));
    bar->color = render::Hex(0xF4A259);

    // The in-game panel: a label and two buttons.
    GameObject* canvas = e.CreateGameObject("Canvas");
    canvas->AddComponent<ui::Canvas>();
    auto element = [&](Vec2 at, Vec2 size) {
        GameObject* o = e.CreateGameObject("Element");
        o->transform().SetParent(&canvas->transform(), false);
        auto* rect = o->AddComponent<ui::UIRect>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = at;
        rect->sizeDelta = size;
        return o;
    };
    for (float x : {140.0f, 940.0f}) {
        auto* image = element({x, 1680}, {150, 150})->AddComponent<ui::Image>();
        image->cornerRadius = 30;
    }
    auto* level = element({540, 1680}, {500, 120})->AddComponent<ui::Text>();
    level->text = "LEVEL 1";
    level->fontSize = 80;
}

/// Adds droplets until `count` are in the scene, spread over the visible play column.
void FillDroplets(Engine& e, int count, std::vector<GameObject*>& droplets) {
    static const gfx::MaterialPtr liquid =
        gfx::MakeMaterial({0.16f, 0.55f, 1.0f, 1.0f}, "Liquid", gfx::MaterialRole::Liquid);
    while (static_cast<int>(droplets.size()) < count) {
        const float x = Random::Range(-4.5f, 4.5f);
        const float y = Random::Range(-6.0f, 6.0f);
        GameObject* o = Object(e, "Droplet", {x, y, 0});
        auto* s = o->AddComponent<gfx::ShapeRenderer>();
        s->shape = gfx::ShapeKind::Circle;
        s->size = {0.44f, 0.44f};
        s->material = liquid;
        droplets.push_back(o);
    }
}

struct Result {
    double stageMs = 0;  // median thread CPU time of the render stage
    render::FrameStats stats;
    display::SceneStats scene;
};

/// Draws `frames` frames after a warm-up; presents into `window` when there is one.
Result Measure(Engine& engine, render::Window* window, render::Renderer& renderer, int frames) {
    display::SceneRenderer scene;
    std::vector<double> stage;
    for (int i = 0; i < kWarmUpFrames + frames; ++i) {
        const double start = ThreadMs();
        scene.DrawFrame(engine, renderer);
        const double spent = ThreadMs() - start;
        if (window) window->Present();  // outside the measure: it waits for the rasteriser
        if (i < kWarmUpFrames) continue;
        stage.push_back(spent);
    }
    return {Median(stage), renderer.Stats(), scene.Stats()};
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = std::max(1, IntArg(argc, argv, "--frames", 300));
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render::WindowDesc desc;
    desc.width = kWidth;
    desc.height = kHeight;
    desc.vsync = false;
    std::string error;
    std::unique_ptr<render::Window> window = render::Window::Open(desc, &error);
    std::unique_ptr<render::Renderer> renderer;
    if (window) renderer = render::Renderer::Create(*window, {}, &error);
    if (!renderer) {
        std::fprintf(stderr, "bench_render: no GLES 3.0 context: %s\n", error.c_str());
        return 1;
    }
    Engine engine{Engine::Config{1.0 / 60.0, false}};
    input::Install(engine).SetScreenSize(kWidth, kHeight);
    Random::InitState(7);
    BuildLevel(engine);
    engine.Tick();  // wakes and starts everything once; the measured frames only draw

    // The same frames into a renderer that records without GL: the game's own CPU cost.
    // With GL the software driver shades the droplets' vertices on this thread too, work
    // that a phone's GPU does; both figures are shown.
    std::unique_ptr<render::Renderer> recorder =
        render::Renderer::CreateHeadless({kWidth, kHeight}, {}, &error);
    std::vector<GameObject*> droplets;
    std::printf("render stage of one frame, %d x %d, median of %d frames, this thread's CPU\n",
                kWidth, kHeight, frames);
    for (int count : {1000, 5000}) {
        FillDroplets(engine, count, droplets);
        const Result own = Measure(engine, nullptr, *recorder, frames);
        const Result gl = Measure(engine, window.get(), *renderer, frames);
        const bool oneInstanced =
            gl.stats.instancedDrawCalls == 1 && gl.stats.dropletInstances == count;
        const char* verdict = count != 5000                    ? ""
                              : own.stageMs <= kTargetSubmitMs ? "  target <= 1 ms: met"
                                                               : "  target <= 1 ms: MISSED";
        std::printf("%5d droplets: scene walk and recording %.3f ms%s\n", count, own.stageMs,
                    verdict);
        std::printf("               with GL submission %.3f ms (software driver included)\n",
                    gl.stageMs);
        std::printf(
            "               draw calls %d (%d instanced, %d droplet instances, %d other "
            "renderers)  target: droplets in one instanced call: %s\n",
            gl.stats.drawCalls, gl.stats.instancedDrawCalls, gl.stats.dropletInstances,
            gl.scene.renderersDrawn, oneInstanced ? "met" : "MISSED");
        std::printf("@render_submit_ms %d %.3f\n", count, own.stageMs);
        std::printf("@render_gl_ms %d %.3f\n", count, gl.stageMs);
        std::printf("@render_draw_calls %d %d %d %d\n", count, gl.stats.drawCalls,
                    gl.stats.instancedDrawCalls, gl.stats.dropletInstances);
    }
    // The window goes without tearing down the GL driver: quick exit, as the tests do.
    std::fflush(stdout);
    std::_Exit(0);
}
