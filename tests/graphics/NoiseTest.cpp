#include <gtest/gtest.h>

#include "platform/graphics/Noise.h"

using engine::graphics::PerlinNoise;

TEST(PerlinNoise, StaysInRangeAndIsSmooth) {
    float lo = 1, hi = 0;
    for (int i = 0; i < 4000; ++i) {
        const float x = i * 0.037f, y = i * 0.061f;
        const float v = PerlinNoise(x, y);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        // Neighbouring samples differ little: the shake moves smoothly.
        EXPECT_LT(std::abs(PerlinNoise(x + 0.001f, y) - v), 0.01f);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 0.3f);  // it does vary across most of the range
    EXPECT_GT(hi, 0.7f);
    EXPECT_FLOAT_EQ(PerlinNoise(3, 7), 0.5f);  // lattice points sit at the middle
}
