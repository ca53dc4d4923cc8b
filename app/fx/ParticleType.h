#pragma once
// Effect kinds spawned by ParticleManager; the value is the key of its template map.
#include <cstdint>

enum class ParticleType : std::int32_t {
    splat = 0,
    Fracture2 = 1,
};
