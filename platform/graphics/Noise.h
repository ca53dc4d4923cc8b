#pragma once
// Smooth noise for camera shake and other wobbles.

namespace engine::graphics {

/// 2D Perlin noise at (x, y), in 0..1 (0.5 at whole-number points); continuous, with
/// features about one unit apart; repeats every 256 units.
float PerlinNoise(float x, float y);

}  // namespace engine::graphics
