// render_demo: opens a window (or runs offscreen with SDL_VIDEODRIVER=offscreen) and draws
// the sample frame; --screenshot writes it as a PNG and exits.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "platform/render/Window.h"
#include "tools/render_demo/DemoScene.h"

// Runs in order: options, window, renderer, then one loop that polls events, draws and presents
// until the window closes, the --frames limit is reached or the screenshot is written. A bad
// window size exits with 2; failures to open, create or save exit with 1, after a message on
// stderr.
int main(int argc, char** argv) {
    CLI::App app{"Draws a sample frame of the render layer"};
    std::string screenshot;
    std::string windowSize = "540x960";
    int frames = 0;
    engine::render::RendererDesc rendererDesc;
    app.add_option("--screenshot", screenshot, "write the frame as a PNG and exit");
    app.add_option("--window", windowSize, "window size WxH in points");
    app.add_option("--frames", frames, "quit after this many frames (0: until closed)");
    app.add_option("--msaa", rendererDesc.msaaSamples, "multisampling of the scene (0 off)");
    // Returns from main here on --help or a bad option, with CLI11's exit code.
    CLI11_PARSE(app, argc, argv);

    engine::render::WindowDesc desc;
    // 540 alone fills one field and 0x960 gives a zero width; both are refused.
    if (std::sscanf(windowSize.c_str(), "%dx%d", &desc.width, &desc.height) != 2 ||
        desc.width <= 0 || desc.height <= 0) {
        std::fprintf(stderr, "render_demo: --window wants WxH, got %s\n", windowSize.c_str());
        return 2;
    }
    std::string error;
    auto window = engine::render::Window::Open(desc, &error);
    if (!window) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    // Declared after window, so on every return it is destroyed first.
    auto renderer = engine::render::Renderer::Create(*window, rendererDesc, &error);
    if (!renderer) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }

    demo::DemoScene scene;
    const Uint64 start = SDL_GetPerformanceCounter();
    for (int frame = 0; !window->ShouldClose(); ++frame) {
        window->PollEvents([](const SDL_Event&) {});
        if (window->IsMinimized()) {
            // Nothing is drawn while minimised, so the sleep keeps this loop from spinning at full
            // speed.
            SDL_Delay(50);
            continue;
        }
        // A screenshot pins t to 0, so the stream and the bar hold the same pose however long
        // start-up took.
        const float t = screenshot.empty()
                            ? static_cast<float>(SDL_GetPerformanceCounter() - start) /
                                  SDL_GetPerformanceFrequency()
                            : 0.0f;
        const Uint64 drawStart = SDL_GetPerformanceCounter();
        scene.Draw(*renderer, t);
        // Covers all of Draw, EndFrame included; the report subtracts submitMs to leave the
        // recording time.
        const double drawMs = 1000.0 *
                              static_cast<double>(SDL_GetPerformanceCounter() - drawStart) /
                              static_cast<double>(SDL_GetPerformanceFrequency());
        window->Present();
        // The first frames compile shader variants; report a warmed-up one.
        if (!screenshot.empty() && frame >= 4) {
            if (!renderer->SavePNG(screenshot)) {
                std::fprintf(stderr, "render_demo: cannot write %s\n", screenshot.c_str());
                return 1;
            }
            const auto& s = renderer->Stats();
            std::printf(
                "wrote %s (%dx%d): %d draw calls, %d instanced, %d droplets, %d triangles; "
                "recording %.2f ms, EndFrame %.2f ms\n",
                screenshot.c_str(), renderer->FrameSize().x, renderer->FrameSize().y, s.drawCalls,
                s.instancedDrawCalls, s.dropletInstances, s.triangles, drawMs - s.submitMs,
                s.submitMs);
            return 0;
        }
        // frame counts from 0: with --frames 3 the loop ends after frame 2.
        if (frames > 0 && frame + 1 >= frames) break;
    }
    return 0;
}
