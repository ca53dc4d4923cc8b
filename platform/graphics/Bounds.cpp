// Axis-aligned boxes.
#include "platform/graphics/Bounds.h"

namespace engine::graphics {

Bounds Bounds::FromMinMax(const Vec3& a, const Vec3& b) {
    const Vec3 lo = glm::min(a, b);
    const Vec3 hi = glm::max(a, b);
    return {0.5f * (lo + hi), 0.5f * (hi - lo)};
}

Bounds Bounds::Of(std::span<const Vec3> points) {
    if (points.empty()) return {};
    Vec3 lo = points[0], hi = points[0];
    for (const Vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return FromMinMax(lo, hi);
}

void Bounds::Encapsulate(const Vec3& p) {
    *this = FromMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
    // Centre through the full matrix; the half size through the absolute linear part,
    // which gives the same box as carrying all eight corners.
    const Vec3 c = Vec3(m * Vec4(local.center, 1.0f));
    Vec3 e{0, 0, 0};
    for (int col = 0; col < 3; ++col) e += glm::abs(Vec3(m[col])) * local.extents[col];
    return {c, e};
}

}  // namespace engine::graphics
