// Perlin noise from stb_perlin (the one translation unit that holds its implementation).
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

#include <algorithm>

#include "platform/graphics/Noise.h"

namespace engine::graphics {

float PerlinNoise(float x, float y) {
    // stb's noise lies in about -1..1; a slice at z = 0 gives the 2D noise.
    return std::clamp(0.5f + 0.5f * stb_perlin_noise3(x, y, 0.0f, 0, 0, 0), 0.0f, 1.0f);
}

}  // namespace engine::graphics
