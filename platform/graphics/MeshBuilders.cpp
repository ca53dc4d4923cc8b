// Procedural meshes: plank with its bend, slabs, discs, prisms.
#include "platform/graphics/MeshBuilders.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/geometry/Polygon.h"

namespace engine::graphics {

namespace {

// Builds meshes from parameters by two routes. MakePlank sweeps a cross-section ring along x, caps
// both ends and adds the bend as a blend shape; slabs and discs make an outline that
// BuildPolygonPrism triangulates and extrudes. Both routes store vertices before the triangles
// that use them, because AddTriangle reads the stored positions to choose the winding. Faces that
// meet at a hard edge get their own vertices, and the bounds are set last.
std::uint32_t AddVertex(Mesh& m, const Vec3& p, const Vec3& n) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

/// Adds a triangle wound for our convention: seen from the side `outward` points to, it
/// runs counter-clockwise on screen (its cross product points against `outward`).
void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
    const Vec3 w = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // For (0,0), (1,0), (0,1) the cross product is +z: with `outward` at -z the order stays, with
    // +z b and c swap. Callers may therefore pass corners in either order.
    if (glm::dot(w, outward) > 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

void Finish(Mesh& m) {
    m.RecalculateBounds();
}

}  // namespace

float PlankBendOffset(float x, float length, float bendDepth) {
    if (length <= 0) return 0;
    const float u = 2.0f * x / length;
    return std::abs(u) >= 1 ? 0.0f : bendDepth * (1 - u * u);
}

Mesh MakePlank(const PlankDesc& d) {
    const int segments = std::max(d.segments, 1);
    const float length = std::max(d.length, 0.0f);
    // Limiting the radius to half the smaller side keeps the inner rectangle from turning inside
    // out. Thickness 0.4, depth 0.6 and radius 0.15 leave hy = 0.05 and hz = 0.15.
    const float r = std::clamp(d.cornerRadius, 0.0f, 0.5f * std::min(d.thickness, d.depth));
    const float hy = 0.5f * d.thickness - r;
    const float hz = 0.5f * d.depth - r;
    // Cross-section in (y, z): quarter circles around the inner rectangle's corners, the
    // straight sides between consecutive quarters.
    const int arcSteps = r > 0 ? 4 : 1;
    // Top front, bottom front, bottom back, top back: the order in which the angle below turns the
    // normal from +y through -z, -y and +z.
    const Vec2 corners[4] = {{hy, -hz}, {-hy, -hz}, {-hy, hz}, {hy, hz}};
    std::vector<Vec2> ring, ringNormals;
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= arcSteps; ++s) {
            // A rounded corner gets 5 points, so the ring has 20. A sharp one gets a single point
            // with a diagonal normal, so the ring has 4, and the break below stops a duplicate.
            const float t = arcSteps == 1 ? 0.5f : static_cast<float>(s) / arcSteps;
            const float a = (static_cast<float>(c) + t) * glm::half_pi<float>();
            const Vec2 n{std::cos(a), -std::sin(a)};
            ring.push_back(corners[c] + n * r);
            ringNormals.push_back(n);
            if (arcSteps == 1) break;
        }
    }
    const auto ringSize = static_cast<std::uint32_t>(ring.size());

    Mesh m;
    m.name = "Plank";
    // One more slice than segments. With a single segment all vertices sit at the ends, where the
    // bend offset is 0, so at least two are needed for a visible bend.
    for (int i = 0; i <= segments; ++i) {
        const float x = -0.5f * length + length * static_cast<float>(i) / segments;
        for (std::uint32_t k = 0; k < ringSize; ++k)
            AddVertex(m, {x, ring[k].x, ring[k].y}, {0, ringNormals[k].x, ringNormals[k].y});
    }
    for (int i = 0; i < segments; ++i) {
        for (std::uint32_t k = 0; k < ringSize; ++k) {
            const std::uint32_t a = i * ringSize + k, b = i * ringSize + (k + 1) % ringSize;
            const std::uint32_t c = a + ringSize, e = b + ringSize;
            // The sum of both normals points out of the side between them, even with sharp
            // corners: the two front diagonals add up to -z.
            const Vec3 out = m.normals[a] + m.normals[b];
            AddTriangle(m, a, c, b, out);
            AddTriangle(m, b, c, e, out);
        }
    }
    // The caps repeat the ring with normals along x, which keeps the end edges hard. A fan from
    // the centre fills them because the cross-section is convex.
    for (int end = 0; end < 2; ++end) {
        const float x = end == 0 ? -0.5f * length : 0.5f * length;
        const Vec3 n{end == 0 ? -1.0f : 1.0f, 0, 0};
        const std::uint32_t centre = AddVertex(m, {x, 0, 0}, n);
        const std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
        for (std::uint32_t k = 0; k < ringSize; ++k) AddVertex(m, {x, ring[k].x, ring[k].y}, n);
        for (std::uint32_t k = 0; k < ringSize; ++k)
            AddTriangle(m, centre, first + k, first + (k + 1) % ringSize, n);
    }

    BlendShape bend;
    bend.name = "Bend";
    bend.deltaPositions.reserve(m.positions.size());
    for (const Vec3& p : m.positions)
        bend.deltaPositions.push_back({0, -PlankBendOffset(p.x, length, d.bendDepth), 0});
    // Needs the indices and all position offsets in place, since it compares smooth normals before
    // and after the full bend.
    ComputeDeltaNormals(m, bend);
    m.blendShapes.push_back(std::move(bend));
    Finish(m);
    return m;
}

std::vector<Vec2> RoundedRectOutline(Vec2 size, float cornerRadius, int cornerSegments) {
    const Vec2 h = 0.5f * glm::abs(size);
    const float r = std::clamp(cornerRadius, 0.0f, std::min(h.x, h.y));
    // Without rounding, four corners are enough; the arcs would only repeat each of them.
    if (r <= 0) return {{h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}, {-h.x, -h.y}};
    const int steps = std::max(cornerSegments, 1);
    const Vec2 inner = h - Vec2(r, r);
    const Vec2 centres[4] = {
        {inner.x, -inner.y}, {inner.x, inner.y}, {-inner.x, inner.y}, {-inner.x, -inner.y}};
    std::vector<Vec2> out;
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= steps; ++s) {
            // Counter-clockwise: the bottom-right corner sweeps from -90 to 0 degrees.
            const float a =
                (static_cast<float>(c) - 1 + static_cast<float>(s) / steps) * glm::half_pi<float>();
            const Vec2 p = centres[c] + r * Vec2(std::cos(a), std::sin(a));
            // A capsule's arcs meet: keep one of the two coinciding points.
            if (out.empty() || glm::distance(out.back(), p) > 1e-6f) out.push_back(p);
        }
    }
    // The last arc can also end where the first began, as in a tall capsule or a circle. A 1 x 1
    // square with radius 0.5 and 6 steps makes 28 points, of which 24 remain.
    if (out.size() > 1 && glm::distance(out.front(), out.back()) <= 1e-6f) out.pop_back();
    return out;
}

std::vector<Vec2> CircleOutline(float radius, int segments) {
    segments = std::max(segments, 3);
    std::vector<Vec2> out(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        // Stops one step short of the full turn, so the first point is not repeated: 4 segments
        // give 0, 90, 180 and 270 degrees.
        const float a = glm::two_pi<float>() * static_cast<float>(i) / segments;
        out[static_cast<std::size_t>(i)] = radius * Vec2(std::cos(a), std::sin(a));
    }
    return out;
}

void BuildPolygonPrism(std::span<const Vec2> outline, float depth, Mesh& m, PrismScratch& scratch) {
    // Cleared before any early return, so a rejected outline leaves an empty mesh, not the
    // previous one. Clearing keeps the vectors' capacity for the next build.
    m.positions.clear();
    m.normals.clear();
    m.colors.clear();
    m.indices.clear();
    m.blendShapes.clear();
    m.bounds = {};
    const std::size_t n = outline.size();
    if (n < 3) return;
    depth = std::max(depth, 0.0f);
    const float zf = -0.5f * depth, zb = 0.5f * depth;
    const Vec3 front{0, 0, -1}, back{0, 0, 1};
    std::vector<std::uint32_t>& tris = scratch.triangles;
    // Not a simple polygon: nothing to draw.
    if (!geometry::Triangulate(outline, tris, scratch.triangulate)) return;

    // Added in outline order from index 0, so the triangulation's indices apply unchanged; the
    // back face shifts them by `base`.
    for (const Vec2& p : outline) AddVertex(m, {p.x, p.y, zf}, front);
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3)
        AddTriangle(m, tris[t], tris[t + 1], tris[t + 2], front);
    if (depth > 0) {
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (const Vec2& p : outline) AddVertex(m, {p.x, p.y, zb}, back);
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3)
            AddTriangle(m, base + tris[t], base + tris[t + 1], base + tris[t + 2], back);
        // For a counter-clockwise outline, a bottom edge running along +x gets the normal -y,
        // which is outside. A clockwise outline needs the sign flipped.
        const float sense =
            geometry::WindingOf(outline) == geometry::Winding::Clockwise ? -1.0f : 1.0f;
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 a = outline[i], b = outline[(i + 1) % n];
            const Vec2 e = b - a;
            // Repeated points have no edge direction, and normalising a zero vector would give NaN
            // normals.
            if (glm::length(e) <= 0) continue;
            // Right of the edge is outside for a counter-clockwise outline.
            const Vec2 o = glm::normalize(Vec2(e.y, -e.x)) * sense;
            const Vec3 out{o.x, o.y, 0};
            // Four vertices per side give it a flat normal. A square with depth has 4 + 4 + 16 =
            // 24 vertices.
            const std::uint32_t fa = AddVertex(m, {a.x, a.y, zf}, out);
            const std::uint32_t fb = AddVertex(m, {b.x, b.y, zf}, out);
            const std::uint32_t ba = AddVertex(m, {a.x, a.y, zb}, out);
            const std::uint32_t bb = AddVertex(m, {b.x, b.y, zb}, out);
            AddTriangle(m, fa, fb, ba, out);
            AddTriangle(m, fb, bb, ba, out);
        }
    }
    Finish(m);
}

Mesh MakePolygonPrism(std::span<const Vec2> outline, float depth) {
    Mesh m;
    m.name = "Polygon";
    PrismScratch scratch;
    BuildPolygonPrism(outline, depth, m, scratch);
    return m;
}

Mesh MakeRoundedRectSlab(Vec2 size, float cornerRadius, float depth, int cornerSegments) {
    const std::vector<Vec2> outline = RoundedRectOutline(size, cornerRadius, cornerSegments);
    Mesh m = MakePolygonPrism(outline, depth);
    m.name = "RoundedRect";
    return m;
}

// The faces are triangulated from the rim points alone, so there is no centre vertex.
Mesh MakeDisc(float radius, float depth, int segments) {
    const std::vector<Vec2> outline = CircleOutline(radius, segments);
    Mesh m = MakePolygonPrism(outline, depth);
    m.name = "Disc";
    return m;
}

}  // namespace engine::graphics
