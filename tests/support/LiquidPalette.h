#pragma once
// The colours the liquid's surface pass may give a pixel of water: its own colour, mixed
// towards white (the surface band and the glint) or towards its deepest shade (depth and
// the edges facing away from the light). A pixel is in the palette when it lies near the
// triangle of those three colours in RGB.
#include <glm/glm.hpp>

#include <algorithm>

namespace test_support {

/// The darkest the pass makes the liquid's colour (the shader's `deep`).
inline glm::vec3 DeepestShade(glm::vec3 liquid) {
    return liquid * glm::vec3(0.6f, 0.72f, 0.86f);
}

/// Distance from p to the triangle a, b, c (all in one unit, e.g. 0..255).
inline float DistanceToTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // Closest point on a triangle (Ericson, Real-Time Collision Detection, 5.1.5).
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return glm::length(p - a);
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return glm::length(p - b);
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return glm::length(p - (a + ab * (d1 / (d1 - d3))));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return glm::length(p - c);
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return glm::length(p - (a + ac * (d2 / (d2 - d6))));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return glm::length(p - (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)))));
    const float denom = 1.0f / (va + vb + vc);
    return glm::length(p - (a + ab * (vb * denom) + ac * (vc * denom)));
}

/// How far an 8-bit pixel colour lies from the palette of `liquid` (0..1 colour), in 0..255.
inline float PaletteDistance(glm::vec3 pixel, glm::vec3 liquid) {
    return DistanceToTriangle(pixel, liquid * 255.0f, glm::vec3(255.0f),
                              DeepestShade(liquid) * 255.0f);
}

/// Rec. 601 luma of an 8-bit colour.
inline float Luma(glm::vec3 c) {
    return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
}

}  // namespace test_support
