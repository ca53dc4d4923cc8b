// GPU memory of the renderer's offscreen targets and what their size does to the look:
//   bench_targets [--width W --height H]
// draws one liquid frame at a phone's 1080 x 2340 (a settled pool, a falling stream and a
// few lone droplets at two droplet sizes, with gates and text behind) in an offscreen
// window, once with full targets (4x multisampling, full-size droplet field) as the
// reference and once for each variant, and compares each picture with the reference:
//   differing   share of pixels whose colour moved by more than 8 of 255 in some channel
//   edge shift  liquid pixels gained or lost, per pixel of the reference's liquid outline,
//               i.e. how far the surface moved on average, in device pixels
// Then the canvas's pixel ratio on a 390 x 844 (CSS pixels) phone with a 3x screen: the
// same frame drawn at ratios below 3, scaled up to 3x as the browser does (bilinear), and
// compared in the same way with the frame drawn at 3x, beside what each costs in pixels.
// Every MB figure is what the driver reports it allocated for the targets (each texture's
// and renderbuffer's size, samples and channel bits), not what they should take. Lines
// starting with '@' are for scripts/bench; @gl_target_bytes is that sum with the
// renderer's defaults.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Render.h"
#include "platform/render/Window.h"

namespace {

using namespace engine::render;

const Color kLiquid = Hex(0x1E9BFF);

int IntArg(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

/// Droplet centres of one scene of radius `r`: a pool, a stream, lone droplets.
std::vector<glm::vec3> Droplets(float r, float left) {
    std::vector<glm::vec3> d;
    const float step = 1.7f * r;
    for (float y = -6.5f; y < -4.5f; y += step)  // a pool 2 m deep, a little uneven
        for (float x = left; x < left + 4.0f; x += step)
            d.push_back({x + 0.2f * r * ((static_cast<int>(y / step) & 1) ? 1.0f : -1.0f), y, 0});
    for (float y = -4.4f; y < 4.0f; y += 2.3f * r)  // a stream thinning as it falls
        d.push_back({left + 2.0f + 0.3f * std::sin(y), y, 0});
    for (int i = 0; i < 6; ++i) d.push_back({left + 0.6f * i, 5.0f - 0.4f * i, 0});
    return d;
}

Image Draw(Renderer& r) {
    r.BeginFrame(Background::Gradient(Hex(0x8ECAE6), Hex(0xE0F4FF)));
    const glm::vec2 s(r.FrameSize());
    r.SetCamera(glm::lookAt(glm::vec3(0, 0, 16), glm::vec3(0), glm::vec3(0, 1, 0)),
                Perspective(40.0f, s.x / s.y, 0.1f, 100.0f));
    ShapeStyle gate{Hex(0x2ECC71, 0.45f), Hex(0xFFFFFF, 0.7f), 0.06f};
    r.DrawRoundedRect({-2.5f, 1.5f, -0.2f}, {3.6f, 1.0f}, 0.3f, gate);
    r.DrawRoundedRect({2.5f, 1.5f, -0.2f}, {3.6f, 1.0f}, 0.3f, gate, 0.2f);
    TextStyle label;
    label.outlineWidth = 0.12f;
    label.outlineColor = Hex(0x1D3557);
    r.DrawText("2x", {-2.5f, 1.5f, -0.1f}, 0.75f, label);
    r.DrawText("5x", {2.5f, 1.5f, -0.1f}, 0.75f, label);
    const std::vector<glm::vec3> big = Droplets(0.25f, -4.5f), small = Droplets(0.12f, 0.5f);
    r.DrawDroplets(big, 0.25f, kLiquid);
    r.DrawDroplets(small, 0.12f, kLiquid);
    r.EndFrame();
    return r.ReadPixels();
}

bool IsLiquid(const std::uint8_t* p) {  // the liquid's blue, rim and highlight included
    return p[2] > 170 && p[2] - p[0] > 60;
}

struct Look {
    double differing = 0;
    double edgeShift = 0;
};

Look Compare(const Image& ref, const Image& img) {
    Look look;
    long differing = 0, changed = 0, outline = 0;
    const int w = ref.width, h = ref.height;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* a = &ref.rgba[(static_cast<size_t>(y) * w + x) * 4];
            const std::uint8_t* b = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            bool moved = false;
            for (int c = 0; c < 3; ++c) moved |= std::abs(a[c] - b[c]) > 8;
            differing += moved;
            changed += IsLiquid(a) != IsLiquid(b);
            if (IsLiquid(a) && x + 1 < w && y + 1 < h &&
                (!IsLiquid(a + 4) || !IsLiquid(a + static_cast<size_t>(w) * 4)))
                ++outline;
        }
    }
    look.differing = static_cast<double>(differing) / (static_cast<double>(w) * h);
    look.edgeShift = outline ? static_cast<double>(changed) / outline : 0.0;
    return look;
}

struct Variant {
    const char* name;
    RendererDesc desc;
};

/// `img` scaled to `w` x `h` with bilinear filtering (pixel centres aligned).
Image ScaleUp(const Image& img, int w, int h) {
    Image out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const float sy = std::clamp((y + 0.5f) * img.height / h - 0.5f, 0.0f, img.height - 1.0f);
        const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, img.height - 1);
        const float fy = sy - y0;
        for (int x = 0; x < w; ++x) {
            const float sx = std::clamp((x + 0.5f) * img.width / w - 0.5f, 0.0f, img.width - 1.0f);
            const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, img.width - 1);
            const float fx = sx - x0;
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) {
                    return static_cast<float>(
                        img.rgba[(static_cast<size_t>(py) * img.width + px) * 4 + c]);
                };
                const float v = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
                                (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
                out.rgba[(static_cast<size_t>(y) * w + x) * 4 + c] =
                    static_cast<std::uint8_t>(std::lround(v));
            }
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const int width = IntArg(argc, argv, "--width", 1080);
    const int height = IntArg(argc, argv, "--height", 2340);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowDesc windowDesc;
    windowDesc.width = width;
    windowDesc.height = height;
    windowDesc.vsync = false;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(windowDesc, &error);
    if (!window) {
        std::fprintf(stderr, "bench_targets: no window: %s\n", error.c_str());
        return 1;
    }
    auto desc = [](int samples, int divisor) {
        RendererDesc d;
        d.msaaSamples = samples;
        d.dropletFieldDivisor = divisor;
        d.targetBudgetBytes = 0;
        return d;
    };
    const Variant reference{"4x multisampling, full field", desc(4, 1)};
    const Variant variants[] = {
        {"4x multisampling, half field", desc(4, 2)},
        {"4x multisampling, third field", desc(4, 3)},
        {"4x multisampling, quarter field", desc(4, 4)},
        {"no multisampling, full field", desc(0, 1)},
        {"defaults (budget 45 MB)", RendererDesc{}},
    };
    auto run = [&](const Variant& v, Image& out, std::size_t& bytes, int& samples) {
        std::unique_ptr<Renderer> r = Renderer::Create(*window, v.desc, &error);
        if (!r) {
            std::fprintf(stderr, "bench_targets: no renderer: %s\n", error.c_str());
            std::exit(1);
        }
        out = Draw(*r);
        bytes = r->Stats().targetBytes;
        samples = r->Stats().samples;
    };
    Image ref;
    std::size_t refBytes = 0;
    int refSamples = 0;
    run(reference, ref, refBytes, refSamples);
    std::printf("targets at %d x %d, against %s (%.1f MB):\n", width, height, reference.name,
                refBytes / 1e6);
    std::printf("  %-34s %9s %8s %10s %11s\n", "variant", "MB", "samples", "differing",
                "edge shift");
    for (const Variant& v : variants) {
        Image img;
        std::size_t bytes = 0;
        int samples = 0;
        run(v, img, bytes, samples);
        const Look look = Compare(ref, img);
        std::printf("  %-34s %9.1f %8d %9.2f%% %8.2f px\n", v.name, bytes / 1e6, samples,
                    100.0 * look.differing, look.edgeShift);
        if (&v == &variants[std::size(variants) - 1]) {
            std::printf("@gl_target_bytes %dx%d %zu\n", width, height, bytes);
            std::printf("@gl_target_look %.4f %.3f\n", look.differing, look.edgeShift);
        }
    }

    // The canvas's pixel ratio on a 3x phone of 390 x 844 CSS pixels.
    constexpr int kCssWidth = 390, kCssHeight = 844;
    auto drawAt = [&](double ratio) {
        SDL_SetWindowSize(window->Handle(), static_cast<int>(std::lround(kCssWidth * ratio)),
                          static_cast<int>(std::lround(kCssHeight * ratio)));
        std::unique_ptr<Renderer> r = Renderer::Create(*window, RendererDesc{}, &error);
        if (!r) {
            std::fprintf(stderr, "bench_targets: no renderer: %s\n", error.c_str());
            std::exit(1);
        }
        return Draw(*r);
    };
    const Image full = drawAt(3.0);
    std::printf("canvas pixel ratio on a 3x phone (%d x %d CSS px), against 3x:\n", kCssWidth,
                kCssHeight);
    std::printf("  %-6s %12s %10s %10s %11s\n", "ratio", "pixels", "of 3x", "differing",
                "edge shift");
    for (double ratio : {2.5, 2.0, 1.5}) {
        const Image small = drawAt(ratio);
        const Look look = Compare(full, ScaleUp(small, full.width, full.height));
        const double share = static_cast<double>(small.width) * small.height /
                             (static_cast<double>(full.width) * full.height);
        std::printf("  %-6.1f %5d x %-5d %9.0f%% %9.2f%% %8.2f px\n", ratio, small.width,
                    small.height, 100.0 * share, 100.0 * look.differing, look.edgeShift);
        std::printf("@canvas_ratio_look %.1f %.4f %.3f\n", ratio, look.differing, look.edgeShift);
    }
    return 0;
}
