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

constexpr float kStep = 8.0f;  // canvas units between the heights tried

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
    return a0 < b1 && b0 < a1;
}

/// Separating axes of an upright rect and a convex quad.
bool Overlaps(const engine::ui::Rect& r, const Quad& q) {
    if (!OverlapOn(r, q, {1, 0}) || !OverlapOn(r, q, {0, 1})) return false;
    for (int i = 0; i < 2; ++i) {
        const Vec2 edge = q[static_cast<std::size_t>(i + 1)] - q[static_cast<std::size_t>(i)];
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
        area += size.x * size.y;
    }
    return area;
}

}  // namespace

void FreeSpotPlacer::LateUpdate() {
    auto* rect = gameObject().GetComponent<engine::ui::UIRect>();
    const Level* level = engine::FindObjectOfType<Level>();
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

    // The rect at its largest about its pivot (the pulse scales it there), tried at every
    // place of the band, nearest the preferred one first (moving sideways costs double).
    const engine::ui::Rect now = rect->CanvasRect();
    const Vec2 size = rect->Size() * std::max(Grow, 1.0f);
    const Vec2 half = 0.5f * size;
    const engine::ui::Rect band =
        Band ? Band->CanvasRect() : engine::ui::Rect{{0, 0}, canvas->Size()};
    const Vec2 low = band.min + Vec2(Gap) + half;
    const Vec2 high = glm::max(low, band.max() - Vec2(Gap) - half);
    const Vec2 prefer = band.center();
    struct Spot {
        Vec2 at;
        float cost;
    };
    std::vector<Spot> spots;
    for (float y = low.y; y <= high.y + 0.5f * kStep; y += kStep)
        for (float x = low.x; x <= high.x + kStep; x += 2 * kStep) {
            const Vec2 at(std::min(x, high.x), std::min(y, high.y));
            spots.push_back({at, std::abs(at.y - prefer.y) + 2 * std::abs(at.x - prefer.x)});
        }
    std::stable_sort(spots.begin(), spots.end(),
                     [](const Spot& a, const Spot& b) { return a.cost < b.cost; });
    Vec2 best = glm::clamp(prefer, low, high);
    float leastCovered = std::numeric_limits<float>::infinity();
    clear_ = false;
    for (const Spot& spot : spots) {
        const engine::ui::Rect tried{spot.at - half, size};
        if (std::none_of(quads.begin(), quads.end(),
                         [&](const Quad& q) { return Overlaps(tried, q); })) {
            best = spot.at;
            clear_ = true;
            break;
        }
        const float covered = Covered(tried, quads);
        if (covered < leastCovered) {
            leastCovered = covered;
            best = spot.at;
        }
    }
    rect->anchoredPosition += best - now.center();
}
