#pragma once
// Outlines the polygon tests share.
#include <cmath>
#include <glm/glm.hpp>
#include <numbers>
#include <vector>

namespace test_support {

/// A regular n-gon of circumradius r around the origin, counter-clockwise from +x.
inline std::vector<glm::vec2> RegularPolygon(int n, float r) {
    std::vector<glm::vec2> o;
    for (int i = 0; i < n; ++i) {
        const float a =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        o.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return o;
}

}  // namespace test_support
