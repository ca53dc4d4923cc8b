#include "app/play/FreeSpotPlacer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "app/play/PlayArea.h"
#include "app/startup/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Shorthands.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Ui.h"

namespace {

using engine::Vec2;
using Quad = std::array<Vec2, 4>;

constexpr float kStep = 8.0f;       // canvas units between the heights tried
constexpr float kScaleStep = 0.1f;  // between the sizes tried

/// Whether the projections of `r` and `q` on `axis` overlap.
bool OverlapOn(const engine::ui::Rect& r, const Quad& q, Vec2 axis) {
    const Vec2 rc[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    float a0 = std::numeric_limits<float>::infinity(), a1 = -a0, b0 = a0, b1 = -a0;
    for (const Vec2& p : rc) {
        a0 = std::min(a0, glm::dot(p, axis));
        a1 = std::max(a1, glm::dot(p, axis));
    }
    for (const Vec2& p : q) {
        b0 = std::min(b0, glm::dot(p, axis));
        b1 = std::max(b1, glm::dot(p, axis));
    }
    // Strict comparisons, so shapes that merely touch do not overlap.
    return a0 < b1 && b0 < a1;
}

/// Separating axes of an upright rect and a convex quad.
bool Overlaps(const engine::ui::Rect& r, const Quad& q) {
    if (!OverlapOn(r, q, {1, 0}) || !OverlapOn(r, q, {0, 1})) return false;
    // Two neighbouring edges are enough for quads whose opposite sides are parallel, as the other
    // two would give the same axes.
    for (int i = 0; i < 2; ++i) {
        const Vec2 edge = q[static_cast<std::size_t>(i + 1)] - q[static_cast<std::size_t>(i)];
        // An edge of no length gives a zero axis, on which both projections are 0 and would
        // wrongly count as separated.
        if (glm::dot(edge, edge) < 1e-12f) continue;
        if (!OverlapOn(r, q, {-edge.y, edge.x})) return false;
    }
    return true;
}

/// How much of `r` the quads' upright boxes cover (for choosing when nothing is free).
float Covered(const engine::ui::Rect& r, const std::vector<Quad>& quads) {
    float area = 0;
    for (const Quad& q : quads) {
        if (!Overlaps(r, q)) continue;
        Vec2 lo(std::numeric_limits<float>::infinity()), hi(-lo);
        for (const Vec2& p : q) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const Vec2 size = glm::max(glm::min(hi, r.max()) - glm::max(lo, r.min), Vec2(0));
        // Quads that overlap each other are counted twice, and a turned quad counts with its whole
        // upright box. A rect from (0, 0) to (100, 40) and a box from (80, 10) to (140, 60) share
        // 20 x 30 = 600.
        area += size.x * size.y;
    }
    return area;
}

struct Spot {
    Vec2 at{0, 0};
    bool clear = false;
};

/// The place for a rect of `size` inside `band` (`gap` from its edges) nearest the band's
/// middle (moving sideways costs double) that covers none of `quads`; else the one that
/// covers least of them.
Spot FindSpot(const engine::ui::Rect& band, float gap, Vec2 size, const std::vector<Quad>& quads) {
    const Vec2 half = 0.5f * size;
    const Vec2 low = band.min + Vec2(gap) + half;
    const Vec2 high = glm::max(low, band.max() - Vec2(gap) - half);
    const Vec2 prefer = band.center();
    struct Tried {
        Vec2 at;
        float cost;
    };
    std::vector<Tried> tries;
    for (float y = low.y; y <= high.y + 0.5f * kStep; y += kStep)
        for (float x = low.x; x <= high.x + kStep; x += 2 * kStep) {
            const Vec2 at(std::min(x, high.x), std::min(y, high.y));
            tries.push_back({at, std::abs(at.y - prefer.y) + 2 * std::abs(at.x - prefer.x)});
        }
    std::stable_sort(tries.begin(), tries.end(),
                     [](const Tried& a, const Tried& b) { return a.cost < b.cost; });
    Spot best{glm::clamp(prefer, low, high), false};
    float leastCovered = std::numeric_limits<float>::infinity();
    for (const Tried& t : tries) {
        const engine::ui::Rect r{t.at - half, size};
        if (std::none_of(quads.begin(), quads.end(), [&](const Quad& q) { return Overlaps(r, q); }))
            return {t.at, true};
        const float covered = Covered(r, quads);
        if (covered < leastCovered) {
            leastCovered = covered;
            best.at = t.at;
        }
    }
    return best;
}

}  // namespace

void FreeSpotPlacer::AfterUpdate() {
    auto* rect = gameObject().GetComponent<engine::ui::UIRect>();
    const Level* level = engine::FindActive<Level>();
    const engine::graphics::Camera* camera = engine::graphics::Camera::main();
    const engine::Transform* parent = transform().Parent();
    if (!rect || !level || !camera || !parent) return;
    const auto* parentRect = parent->gameObject().GetComponent<engine::ui::UIRect>();
    const engine::ui::Canvas* canvas = rect->canvas();
    if (!parentRect || !canvas) return;
    const Key key{camera->transform().Position(), engine::ui::Canvas::CurrentScreen(),
                  Avoid ? Avoid->CanvasRect().center() : Vec2(0)};
    if (placed_ && key == key_) return;
    placed_ = true;
    key_ = key;

    // What the first stage draws, on the canvas.
    const engine::Transform* rig = camera->transform().Parent();
    const float rigY = rig ? rig->Position().y : 0.0f;
    const droplets::StageArea area = droplets::MeasureStage(*level, rig, rigY, 0);
    const Vec2 toWorld = rig ? Vec2(rig->Position()) : Vec2(0, rigY);
    std::vector<Quad> quads;
    for (const droplets::PlayPiece& piece : area.pieces) {
        Vec2 corners[4];
        piece.Corners(corners);
        Quad q;
        for (int i = 0; i < 4; ++i) {
            const Vec2 world = corners[i] + toWorld;
            const engine::Vec3 px = camera->WorldToScreenPoint(engine::Vec3(world, 0));
            q[static_cast<std::size_t>(i)] = canvas->ScreenToCanvas(Vec2(px));
        }
        quads.push_back(q);
    }

    // Clear of the avoided element, by Gap, if any.
    if (Avoid) {
        const engine::ui::Rect a = Avoid->CanvasRect();
        const Vec2 lo = a.min - Vec2(Gap), hi = a.max() + Vec2(Gap);
        quads.push_back({lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)});
    }

    // The rect at its largest about its pivot (the pulse scales it there), at full size
    // and then smaller, tried at every place of the band.
    const engine::ui::Rect now = rect->CanvasRect();
    const engine::ui::Rect band =
        Band ? Band->CanvasRect() : engine::ui::Rect{{0, 0}, canvas->Size()};
    const float least = std::clamp(LeastScale, 0.1f, 1.0f);
    Spot best;
    float scale = 1;
    for (float s = 1; s >= least - 1e-4f; s -= kScaleStep) {
        const Spot found = FindSpot(band, Gap, rect->Size() * s * std::max(Grow, 1.0f), quads);
        if (s == 1 || found.clear) {
            best = found;
            scale = s;
        }
        if (found.clear) break;
    }
    clear_ = best.clear;
    transform().SetLocalScale(engine::Vec3(scale, scale, 1));
    // The rect's centre at the scale it was drawn with, moved to the spot.
    rect->anchoredPosition += best.at - now.center();
}
