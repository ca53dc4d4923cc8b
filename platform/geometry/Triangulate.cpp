// Ear clipping: O(n^2) corners tried, plenty for authored outlines of a few dozen points.
#include "platform/geometry/Polygon.h"
#include "platform/geometry/Ring.h"

namespace engine::geometry {
namespace {

using detail::Cross;
using glm::vec2;

bool InTriangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Corner i of the ring and its two neighbours.
struct Corner {
    std::size_t prev, at, next;
};

Corner CornerAt(std::size_t i, std::size_t size) {
    return {(i + size - 1) % size, i, (i + 1) % size};
}

float Turn(std::span<const vec2> p, const std::vector<std::uint32_t>& ring, Corner c) {
    return Cross(p[ring[c.prev]], p[ring[c.at]], p[ring[c.next]]);
}

// A left turn whose triangle holds no other corner of the ring.
bool IsEar(std::span<const vec2> p, const std::vector<std::uint32_t>& ring, Corner c) {
    if (Turn(p, ring, c) <= 0.0f) return false;
    const vec2 a = p[ring[c.prev]], b = p[ring[c.at]], d = p[ring[c.next]];
    for (std::size_t k = 0; k < ring.size(); ++k) {
        if (k == c.prev || k == c.at || k == c.next) continue;
        if (InTriangle(p[ring[k]], a, b, d)) return false;
    }
    return true;
}

}  // namespace

bool Triangulate(std::span<const vec2> outline, std::vector<std::uint32_t>& triangles,
                 TriangulateScratch& scratch) {
    triangles.clear();
    std::vector<std::uint32_t>& ring = scratch.ring;
    if (!detail::PrepareRing(outline, ring)) return false;
    std::size_t i = 0, misses = 0;
    while (ring.size() > 3) {
        const std::size_t m = ring.size();
        const Corner c = CornerAt(i, m);
        // Rounding can leave a simple outline without a clean ear: after a fruitless lap a
        // corner that became straight is dropped, or a convex one is cut.
        const bool stuck = misses > m;
        const float turn = Turn(outline, ring, c);
        if (IsEar(outline, ring, c) || (stuck && turn > 0.0f)) {
            triangles.insert(triangles.end(), {ring[c.prev], ring[c.at], ring[c.next]});
        } else if (!(stuck && turn == 0.0f)) {
            i = c.next;
            if (++misses > 2 * m) {  // nothing convex is left: not a simple polygon after all
                triangles.clear();
                return false;
            }
            continue;
        }
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(c.at));
        i = c.prev < c.at ? c.prev : c.prev - 1;
        misses = 0;
    }
    if (Turn(outline, ring, CornerAt(1, 3)) > 0.0f)
        triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    return !triangles.empty();
}

std::optional<std::vector<std::uint32_t>> Triangulate(std::span<const vec2> outline) {
    std::vector<std::uint32_t> triangles;
    TriangulateScratch scratch;
    if (!Triangulate(outline, triangles, scratch)) return std::nullopt;
    return triangles;
}

}  // namespace engine::geometry
