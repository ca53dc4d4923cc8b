#pragma once
// Counts heap allocations made through operator new while counting is on. The bench binary
// replaces the global operator new/delete (AllocationCounter.cpp), so every allocation of
// the engine, the game and the standard library in this process passes through here.
// Box2D allocates with malloc from its own block allocators, which it reuses; those are
// not counted.
#include <cstdint>

namespace bench {

/// Starts counting from zero.
void StartCountingAllocations();
/// Stops counting; returns the allocations since the start.
std::uint64_t StopCountingAllocations();

}  // namespace bench
