/*
 * Gathers a box for each active renderer that belongs to one stage of a level, then takes the
 * bounds of all their corners. MeasureStage walks the renderers and PieceOf turns each into a
 * world-space box. The owner decides the rest: level parts are filtered by height and widened by a
 * mover's range, rig parts are kept for every stage, and others are dropped. Positions end up
 * relative to the rig, so a stage can be measured before the camera is at its height.
 */
#include "app/play/PlayArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/play/PingPongMover.h"
#include "app/startup/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShapeRenderer.h"

namespace droplets {
namespace {

namespace gfx = engine::graphics;

// Counts the root itself as under it, so a renderer on the level or rig object is included.
bool IsUnder(const engine::Transform& t, const engine::Transform& root) {
    for (const engine::Transform* p = &t; p; p = p->Parent())
        if (p == &root) return true;
    return false;
}

/// How far the renderer's object travels sideways: the mover on it or on a parent below
/// `root`, if any.
float Travel(const engine::Transform& t, const engine::Transform& root) {
    // Starts at the object itself and stops before the root, so a mover on the root is ignored.
    // The nearest mover wins; the ranges of nested movers are not added up.
    for (const engine::Transform* p = &t; p && p != &root; p = p->Parent())
        if (const auto* m = p->gameObject().GetComponent<PingPongMover>())
            return std::abs(m->Range);
    return 0;
}

PlayPiece PieceOf(const gfx::Renderer& r) {
    if (r.kind() == gfx::RendererKind::Shape) {
        const auto& s = static_cast<const gfx::ShapeRenderer&>(r);
        const engine::Vec3 c = s.WorldCenter();
        if (s.shape == gfx::ShapeKind::Circle)
            return {{c.x, c.y}, engine::Vec2(s.WorldRadius()), 0};
        // Shapes other than circles and polygons keep their turn; a polygon falls through to the
        // upright bounds below, as other renderers do.
        if (s.shape != gfx::ShapeKind::Polygon)
            return {{c.x, c.y}, 0.5f * glm::abs(s.WorldSize()), s.WorldRotationZ()};
    }
    const gfx::Bounds b = r.bounds();
    return {{b.center.x, b.center.y}, {b.extents.x, b.extents.y}, 0};
}

/// The upright box round `p`, widened by `travel` either side.
PlayPiece Widened(const PlayPiece& p, float travel) {
    engine::Vec2 corners[4];
    p.Corners(corners);
    // Starting from an inverted infinite box lets the first corner set both ends. A piece with
    // half size (1, 0.5), no turn and travel 1.5 comes out with half size (2.5, 0.5).
    engine::Vec2 lo(std::numeric_limits<float>::infinity()), hi(-lo);
    for (const engine::Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {0.5f * (lo + hi), 0.5f * (hi - lo) + engine::Vec2(travel, 0), 0};
}

}  // namespace

void PlayPiece::Corners(engine::Vec2 (&out)[4]) const {
    const engine::Vec2 ax(std::cos(angle), std::sin(angle));
    const engine::Vec2 ay(-ax.y, ax.x);
    out[0] = center - ax * half.x - ay * half.y;
    out[1] = center + ax * half.x - ay * half.y;
    out[2] = center + ax * half.x + ay * half.y;
    out[3] = center - ax * half.x + ay * half.y;
}

std::vector<float> StageHeights(const Level& level, float rigStartY) {
    std::vector<float> heights{rigStartY};
    if (level.SecondCamPos) heights.push_back(level.SecondCamPos->transform().Position().y);
    return heights;
}

StageArea MeasureStage(const Level& level, const engine::Transform* rig, float rigStartY,
                       int stage) {
    const std::vector<float> heights = StageHeights(level, rigStartY);
    stage = std::clamp(stage, 0, static_cast<int>(heights.size()) - 1);
    const float here = heights[static_cast<std::size_t>(stage)];
    const engine::Transform& levelRoot = level.transform();
    // The rig frame at this stage: the rig's x, this stage's height.
    const engine::Vec2 rigAt(rig ? rig->Position().x : 0.0f, here);
    const engine::Vec2 rigNow = rig ? engine::Vec2(rig->Position()) : rigAt;

    StageArea area;
    for (const gfx::Renderer* r : gfx::ActiveRenderers(level.engine())) {
        const engine::Transform& t = r->transform();
        PlayPiece piece = PieceOf(*r);
        if (IsUnder(t, levelRoot)) {
            // Only what lies nearest this stage's height.
            const float y = piece.center.y;
            bool nearest = true;
            // The comparison is strict, so a piece halfway between two stages is kept by both:
            // with heights 0 and -10, one at y -5 is not nearer to either.
            for (float h : heights)
                if (std::abs(y - h) < std::abs(y - here)) nearest = false;
            if (!nearest) continue;
            const float travel = Travel(t, levelRoot);
            if (travel > 0) piece = Widened(piece, travel);
            piece.center -= rigAt;
        } else if (rig && IsUnder(t, *rig)) {
            piece.center -= rigNow;  // carried by the rig wherever it stands
        } else {
            continue;
        }
        area.pieces.push_back(piece);
    }
    // Leaves min and max at zero instead of infinite when nothing was found.
    if (area.pieces.empty()) return area;
    area.min = engine::Vec2(std::numeric_limits<float>::infinity());
    area.max = -area.min;
    for (const PlayPiece& p : area.pieces) {
        engine::Vec2 corners[4];
        p.Corners(corners);
        for (const engine::Vec2& c : corners) {
            area.min = glm::min(area.min, c);
            area.max = glm::max(area.max, c);
        }
    }
    return area;
}

}  // namespace droplets
