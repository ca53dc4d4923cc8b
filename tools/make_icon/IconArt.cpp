#include "tools/make_icon/IconArt.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace droplets::icon {
namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

// The game's palette: the sky of the first level, the liquid and its highlight.
const Rgba kSkyTop = Hex(0x7cc8ff);
const Rgba kSkyBottom = Hex(0xe4f5ff);
const Rgba kLiquid = Hex(0x2f8cff);
const Rgba kLiquidDeep = Hex(0x1c62d6);
const Rgba kSurface = Hex(0x8cc6ff);
const Rgba kHighlight = Hex(0xffffff, 0.75f);

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Paints `top` over `base` with the top's alpha.
Rgba Over(Rgba base, Rgba top) {
    const float a = top.a + base.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto ch = [&](float t, float b) { return (t * top.a + b * base.a * (1 - top.a)) / a; };
    return {ch(top.r, base.r), ch(top.g, base.g), ch(top.b, base.b), a};
}

bool InRoundedSquare(float x, float y, float radius) {
    const float qx = std::max(std::fabs(x - 0.5f) - (0.5f - radius), 0.0f);
    const float qy = std::max(std::fabs(y - 0.5f) - (0.5f - radius), 0.0f);
    return qx * qx + qy * qy <= radius * radius;
}

// A falling drop: a circle of radius r at (cx, cy) and the cone to a tip `tipUp` above it,
// cut where the cone's sides touch the circle so the outline stays smooth.
bool InDrop(float x, float y, float cx, float cy, float r, float tipUp) {
    const float dx = x - cx, dy = y - cy;
    if (dx * dx + dy * dy <= r * r) return true;
    const float ty = cy - tipUp;  // the tip (y grows downwards)
    const float along = y - ty;
    if (along <= 0) return false;
    const float sinA = r / tipUp;
    const float cosA = std::sqrt(1 - sinA * sinA);
    if (along > std::sqrt(tipUp * tipUp - r * r) * cosA) return false;
    return std::fabs(dx) <= along * sinA / cosA;
}

// Colour at a point of the unit square (x right, y down) before anti-aliasing.
Rgba Sample(float x, float y, bool maskable) {
    if (!maskable && !InRoundedSquare(x, y, 0.2f)) return {0, 0, 0, 0};
    // Maskable icons keep their art inside the central 80 % circle.
    const float s = maskable ? 0.78f : 1.0f;
    const float u = 0.5f + (x - 0.5f) / s, v = 0.5f + (y - 0.5f) / s;

    Rgba c = Mix(kSkyTop, kSkyBottom, std::clamp(y, 0.0f, 1.0f));
    // A pool of liquid along the bottom with a gentle wave and a lighter surface band.
    const float surface = 0.74f + 0.025f * std::sin(u * 6.2832f * 1.5f + 0.6f);
    if (v >= surface) {
        const float depth = std::clamp((v - surface) / (1.0f - surface), 0.0f, 1.0f);
        c = Over(c, Mix(kLiquid, kLiquidDeep, depth));
        if (v < surface + 0.03f) c = Over(c, {kSurface.r, kSurface.g, kSurface.b, 0.8f});
    }
    // The drop falling into it, with a highlight on its upper left.
    const float cx = 0.5f, cy = 0.5f, r = 0.2f;
    if (InDrop(u, v, cx, cy, r, 0.38f)) {
        const float shade = std::clamp((v - (cy - 0.38f)) / (0.38f + r), 0.0f, 1.0f);
        c = Over(c, Mix(kLiquid, kLiquidDeep, shade * 0.6f));
        const float hx = (u - (cx - 0.08f)) / 0.045f, hy = (v - (cy - 0.03f)) / 0.085f;
        if (hx * hx + hy * hy <= 1) c = Over(c, kHighlight);
    }
    // Two small drops splashing up from the pool.
    for (auto [dx, dy, dr] : {std::array{0.24f, 0.70f, 0.035f}, std::array{0.77f, 0.68f, 0.028f}}) {
        const float ex = u - dx, ey = v - dy;
        if (ex * ex + ey * ey <= dr * dr) c = Over(c, kLiquid);
    }
    return c;
}

}  // namespace

engine::render::Image Draw(int size, bool maskable) {
    engine::render::Image img;
    img.width = img.height = size;
    img.rgba.resize(std::size_t(size) * size * 4);
    constexpr int kSub = 4;  // 4 x 4 samples a pixel smooth every edge
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const Rgba c = Sample((px + (sx + 0.5f) / kSub) / size,
                                          (py + (sy + 0.5f) / kSub) / size, maskable);
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            }
            std::uint8_t* out = &img.rgba[(std::size_t(py) * size + px) * 4];
            const float a = sum.a / (kSub * kSub);
            auto byte = [](float v) {
                return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            out[0] = byte(sum.a > 0 ? sum.r / sum.a : 0);
            out[1] = byte(sum.a > 0 ? sum.g / sum.a : 0);
            out[2] = byte(sum.a > 0 ? sum.b / sum.a : 0);
            out[3] = byte(a);
        }
    }
    return img;
}

}  // namespace droplets::icon
