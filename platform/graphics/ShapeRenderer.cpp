// Flat shapes: their world placement and bounds.
#include "platform/graphics/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace engine::graphics {

namespace {
// Geometric mean of the x and y scales, for lengths that belong to neither axis: scales 4 and 1
// give 2. The abs keeps the root real when one axis is mirrored.
float MeanScale(const Vec3& s) {
    return std::sqrt(std::abs(s.x * s.y));
}
}  // namespace

Vec3 ShapeRenderer::WorldCenter() const {
    return transform().Position();
}

Vec2 ShapeRenderer::WorldSize() const {
    const Vec3 s = transform().LossyScale();
    return glm::abs(size * Vec2(s.x, s.y));
}

float ShapeRenderer::WorldCornerRadius() const {
    const Vec2 ws = WorldSize();
    const float half = 0.5f * std::min(ws.x, ws.y);
    if (shape == ShapeKind::Capsule) return half;
    // Capping at half the short side keeps neighbouring corners from overlapping: a 4x2 shape gets
    // at most 1.
    return std::clamp(cornerRadius * MeanScale(transform().LossyScale()), 0.0f, half);
}

float ShapeRenderer::WorldRadius() const {
    const Vec3 s = transform().LossyScale();
    // Only size.x counts and the larger scale wins, so the circle stays round: size.x 1 scaled by
    // (2, 3) gives 1.5.
    return 0.5f * std::abs(size.x) * std::max(std::abs(s.x), std::abs(s.y));
}

float ShapeRenderer::WorldRotationZ() const {
    const Vec3 r = transform().Right();
    return std::atan2(r.y, r.x);
}

float ShapeRenderer::WorldOutlineWidth() const {
    return outlineWidth * MeanScale(transform().LossyScale());
}

void ShapeRenderer::WorldPoints(std::vector<Vec2>& out) const {
    out.clear();
    for (const Vec2& p : points) {
        const Vec3 w = transform().TransformPoint(Vec3(p, 0));
        out.emplace_back(w.x, w.y);
    }
}

Bounds ShapeRenderer::bounds() const {
    const Vec3 c = WorldCenter();
    switch (shape) {
        case ShapeKind::Circle: {
            const float r = WorldRadius();
            return {c, Vec3(r, r, 0)};
        }
        case ShapeKind::Polygon: {
            if (points.empty()) return {c, Vec3(0, 0, 0)};
            const Mat4& m = transform().LocalToWorld();
            // Grown from the first point rather than the centre, since the outline may lie away
            // from the object's position.
            Bounds b{Vec3(m * Vec4(points[0], 0, 1)), Vec3(0, 0, 0)};
            for (const Vec2& p : points) {
                b.Encapsulate(Vec3(m * Vec4(p, 0, 1)));
                // A prism also needs its back face, the same points moved by depth along local z.
                if (depth > 0) b.Encapsulate(Vec3(m * Vec4(p, depth, 1)));
            }
            return b;
        }
        case ShapeKind::RoundedRect:
        case ShapeKind::Capsule:
        default: {
            const Vec2 h = 0.5f * WorldSize();
            // Half extents of the upright box around the turned rectangle: a 4x2 shape turned a
            // quarter has h (2, 1), ca 0 and sa 1, giving (1, 2).
            const float a = WorldRotationZ();
            const float ca = std::abs(std::cos(a)), sa = std::abs(std::sin(a));
            return {c, Vec3(h.x * ca + h.y * sa, h.x * sa + h.y * ca, 0)};
        }
    }
}

}  // namespace engine::graphics
