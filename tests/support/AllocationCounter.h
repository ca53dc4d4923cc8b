#pragma once
// Counts heap allocations made on this thread while a scope is open (or on every thread of
// the process, AllThreadsScope): every malloc, calloc, realloc (aligned forms too) and
// operator new, whoever calls them, libraries included.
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

/// Counts the allocations of every thread of the process while alive: the ones it starts
/// (a physics world's workers) included. One at a time.
class AllThreadsScope {
  public:
    AllThreadsScope();
    ~AllThreadsScope();
    AllThreadsScope(const AllThreadsScope&) = delete;
    AllThreadsScope& operator=(const AllThreadsScope&) = delete;
    /// Allocations of all threads since this scope opened.
    std::size_t Count() const;
};

}  // namespace alloccount
