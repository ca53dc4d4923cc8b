/*
 * Draws come from one function-local mt19937 with a fixed seed, so runs without InitState repeat
 * the same sequence.
 */
#include "platform/core/Random.h"

namespace engine::Random {

std::mt19937& Generator() {
    static std::mt19937 gen(5489u);
    return gen;
}

void InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}

float Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(Generator());
}

float Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace engine::Random
