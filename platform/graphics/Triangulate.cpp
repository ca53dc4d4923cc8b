// Ear clipping: O(n^2), plenty for authored outlines of a few dozen points.
#include "platform/graphics/Triangulate.h"

namespace engine::graphics::detail {

namespace {
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

float SignedArea2(std::span<const Vec2> outline) {
    float s = 0;
    for (std::size_t i = 0, n = outline.size(); i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        s += a.x * b.y - b.x * a.y;
    }
    return s;
}

std::vector<std::uint32_t> TriangulatePolygon(std::span<const Vec2> outline) {
    std::vector<std::uint32_t> out;
    const std::size_t n = outline.size();
    if (n < 3) return out;
    // Work on a counter-clockwise ring of indices.
    std::vector<std::uint32_t> ring(n);
    const bool ccw = SignedArea2(outline) >= 0;
    for (std::size_t i = 0; i < n; ++i) ring[i] = static_cast<std::uint32_t>(ccw ? i : n - 1 - i);

    std::size_t misses = 0;
    std::size_t i = 0;
    while (ring.size() > 3) {
        const std::size_t m = ring.size();
        const std::size_t ip = (i + m - 1) % m, in = (i + 1) % m;
        const Vec2 a = outline[ring[ip]], b = outline[ring[i]], c = outline[ring[in]];
        const float turn = Cross(a, b, c);
        bool ear = turn > 0;
        for (std::size_t k = 0; ear && k < m; ++k) {
            if (k == ip || k == i || k == in) continue;
            const Vec2 p = outline[ring[k]];
            if (p == a || p == b || p == c) continue;  // repeated points touch, not block
            if (InTriangle(p, a, b, c)) ear = false;
        }
        if (ear || (turn == 0 && misses >= m)) {
            // An ear, or (after a fruitless pass) a collinear point that adds no area.
            if (turn != 0) out.insert(out.end(), {ring[ip], ring[i], ring[in]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            misses = 0;
            if (i >= ring.size()) i = 0;
            continue;
        }
        if (++misses > 2 * m) break;  // not simple: fan what is left
        i = (i + 1) % m;
    }
    for (std::size_t k = 1; k + 1 < ring.size(); ++k)
        out.insert(out.end(), {ring[0], ring[k], ring[k + 1]});
    return out;
}

}  // namespace engine::graphics::detail
