// Polygons: flat ones in their plain colour, extruded ones as lit prisms.
#include "platform/geometry/Polygon.h"
#include "platform/render/RendererImpl.h"

namespace engine::render {

// Triangulates the outline once, then appends to the shared lit batch: a front face at z and, for
// a positive extrude, a back face plus one quad per edge. Both faces reuse the same triangles,
// shifted to their own vertices by `base`. cmd.count must grow with the indices added. An outline
// that fails to triangulate returns before a batch is requested.
void Renderer::DrawPolygon(std::span<const glm::vec2> points, float z, Color color, float extrude,
                           DepthTest depth) {
    Impl& m = *impl_;
    if (!geometry::Triangulate(points, m.triangles, m.triangulateScratch)) return;
    auto& verts = m.list.lit;
    auto& indices = m.list.litIndices;
    detail::Command& cmd = m.LitBatch(depth, Opaque(color));
    const std::uint32_t n = static_cast<std::uint32_t>(points.size());
    const float shade = extrude > 0.0f ? 1.0f : 0.0f;

    auto face = [&](float faceZ, glm::vec3 normal) {
        const std::uint32_t base = static_cast<std::uint32_t>(verts.size());
        for (glm::vec2 p : points) verts.push_back({{p, faceZ}, normal, color, shade});
        for (std::uint32_t i : m.triangles) indices.push_back(base + i);
        cmd.count += static_cast<std::uint32_t>(m.triangles.size());
    };
    face(z, {0.0f, 0.0f, 1.0f});
    if (extrude <= 0.0f) return;
    face(z - extrude, {0.0f, 0.0f, -1.0f});

    // On a counter-clockwise outline (d.y, -d.x) points outwards: a bottom edge running right, d =
    // (1, 0), gives (0, -1). Clockwise outlines need the sign flipped.
    const float outward =
        geometry::WindingOf(points) == geometry::Winding::Clockwise ? -1.0f : 1.0f;
    for (std::uint32_t i = 0; i < n; ++i) {
        const glm::vec2 a = points[i], b = points[(i + 1) % n];
        const glm::vec2 d = b - a;
        // A repeated point makes a zero-length edge, which has no direction to normalise.
        if (d == glm::vec2(0.0f)) continue;
        const glm::vec3 normal = glm::normalize(glm::vec3(d.y, -d.x, 0.0f)) * outward;
        // Sides share no vertices, so each keeps its own flat normal.
        const std::uint32_t base = static_cast<std::uint32_t>(verts.size());
        verts.push_back({{a, z}, normal, color, 1.0f});
        verts.push_back({{b, z}, normal, color, 1.0f});
        verts.push_back({{b, z - extrude}, normal, color, 1.0f});
        verts.push_back({{a, z - extrude}, normal, color, 1.0f});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        cmd.count += 6;
    }
}

}  // namespace engine::render
