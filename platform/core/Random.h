#pragma once
// The global random generator shared by the whole game; seed it for reproducible runs.
#include <cstdint>
#include <random>

namespace engine::Random {

/// Re-seeds the global generator.
void InitState(std::uint32_t seed);
/// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
/// Uniform float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
/// Uniform float in [0, 1].
float Value();
/// The generator itself, for distributions of your own.
std::mt19937& Generator();

}  // namespace engine::Random
