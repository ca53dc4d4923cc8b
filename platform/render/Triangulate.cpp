/*
 * Triangulate lists the point indices counter-clockwise in `scratch`, then repeatedly cuts off a
 * convex corner whose triangle contains no other remaining point, until three indices are left.
 * Cross tells whether a corner turns left and, through InTriangle, whether a point blocks the cut.
 * The scan restarts after each cut, so the work can grow with the cube of the point count.
 */
#include "platform/render/Triangulate.h"

namespace engine::render::detail {

namespace {

// Twice the signed area of a, b, c: positive for a left turn, zero on a line. (0,0), (1,0), (1,1)
// gives 1.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Expects a counter-clockwise triangle; points on its border count as inside and block the ear.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

}  // namespace

bool Triangulate(std::span<const glm::vec2> points, std::vector<std::uint32_t>& out,
                 std::vector<std::uint32_t>& scratch) {
    const size_t n = points.size();
    if (n < 3) return false;
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = points[i], b = points[(i + 1) % n];
        // Shoelace sum; only its sign matters, and a negative one reverses the index order below.
        area += a.x * b.y - b.x * a.y;
    }
    // Work counter-clockwise so an ear is a left turn.
    scratch.clear();
    for (size_t i = 0; i < n; ++i)
        scratch.push_back(static_cast<std::uint32_t>(area >= 0.0f ? i : n - 1 - i));
    while (scratch.size() > 3) {
        const size_t m = scratch.size();
        bool cut = false;
        for (size_t i = 0; i < m; ++i) {
            // Adding m before subtracting 1 keeps the unsigned index from wrapping at i = 0.
            const std::uint32_t ia = scratch[(i + m - 1) % m], ib = scratch[i],
                                ic = scratch[(i + 1) % m];
            const glm::vec2 a = points[ia], b = points[ib], c = points[ic];
            if (Cross(a, b, c) <= 0.0f) continue;  // reflex or degenerate corner
            bool empty = true;
            for (size_t k = 0; k < m && empty; ++k) {
                const std::uint32_t ik = scratch[k];
                if (ik == ia || ik == ib || ik == ic) continue;
                empty = !InTriangle(points[ik], a, b, c);
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            scratch.erase(scratch.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
            break;
        }
        if (!cut) {
            // No ear: drop a point lying on the line of its neighbours, else the polygon
            // crosses itself.
            size_t flat = m;
            for (size_t i = 0; i < m && flat == m; ++i)
                if (Cross(points[scratch[(i + m - 1) % m]], points[scratch[i]],
                          points[scratch[(i + 1) % m]]) == 0.0f)
                    flat = i;
            // Triangles appended before this point stay in `out`.
            if (flat == m) return false;
            scratch.erase(scratch.begin() + static_cast<std::ptrdiff_t>(flat));
        }
    }
    out.insert(out.end(), {scratch[0], scratch[1], scratch[2]});
    return true;
}

}  // namespace engine::render::detail
