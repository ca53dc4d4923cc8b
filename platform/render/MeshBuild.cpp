// Procedural meshes: the bending bar is a rounded slab sliced along its length so a blend
// shape can curve it smoothly.
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/render/Render.h"

namespace engine::render {

Mesh MakeRoundedBar(float length, float height, float depth, float cornerRadius, int segments) {
    segments = std::max(segments, 1);
    const float r = std::clamp(cornerRadius, 0.0f, 0.5f * std::min(height, depth));
    const float hy = 0.5f * height - r;
    const float hz = 0.5f * depth - r;
    // Cross-section in the y-z plane: four quarter circles around the corners of the inner
    // rectangle; the straight sides fall between consecutive quarters.
    constexpr int kArcSteps = 4;
    const glm::vec2 corners[4] = {{hy, hz}, {hy, -hz}, {-hy, -hz}, {-hy, hz}};
    std::vector<glm::vec2> ring, ringNormals;  // (y, z)
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= kArcSteps; ++s) {
            const float a = (c + static_cast<float>(s) / kArcSteps) * glm::half_pi<float>();
            const glm::vec2 n{std::sin(a), std::cos(a)};
            ring.push_back(corners[c] + n * r);
            ringNormals.push_back(n);
        }
    }
    const int ringSize = static_cast<int>(ring.size());

    Mesh mesh;
    for (int i = 0; i <= segments; ++i) {
        const float x = -0.5f * length + length * static_cast<float>(i) / segments;
        for (int k = 0; k < ringSize; ++k) {
            mesh.positions.push_back({x, ring[k].x, ring[k].y});
            mesh.normals.push_back({0.0f, ringNormals[k].x, ringNormals[k].y});
        }
    }
    for (int i = 0; i < segments; ++i) {
        for (int k = 0; k < ringSize; ++k) {
            const std::uint32_t a = i * ringSize + k;
            const std::uint32_t b = i * ringSize + (k + 1) % ringSize;
            const std::uint32_t c = a + ringSize;
            const std::uint32_t d = b + ringSize;
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    }
    // End caps: a fan around the centre of each end.
    for (int end = 0; end < 2; ++end) {
        const float x = end == 0 ? -0.5f * length : 0.5f * length;
        const std::uint32_t centre = static_cast<std::uint32_t>(mesh.positions.size());
        mesh.positions.push_back({x, 0.0f, 0.0f});
        mesh.normals.push_back({end == 0 ? -1.0f : 1.0f, 0.0f, 0.0f});
        const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
        for (int k = 0; k < ringSize; ++k) {
            mesh.positions.push_back({x, ring[k].x, ring[k].y});
            mesh.normals.push_back({end == 0 ? -1.0f : 1.0f, 0.0f, 0.0f});
        }
        for (int k = 0; k < ringSize; ++k)
            mesh.indices.insert(mesh.indices.end(),
                                {centre, first + k, first + (k + 1) % ringSize});
    }
    return mesh;
}

}  // namespace engine::render
