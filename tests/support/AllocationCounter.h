#pragma once
// Counts heap allocations made on this thread while a scope is open: every malloc, calloc,
// realloc (aligned forms too) and operator new, whoever calls them, libraries included.
// Link tests/support/AllocationCounter.cpp into the binary (droplets_test_counts_allocations).
#include <cstddef>

namespace alloccount {

/// Heap allocations of this thread since the counter last started, at the allocator.
std::size_t Count();

/// Of them, those that came through the global operator new. Under AddressSanitizer the
/// sanitizer owns operator new: Count() still sees every allocation, this one says 0.
std::size_t NewCount();

/// Counts allocations while alive.
class Scope {
  public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

}  // namespace alloccount
