#pragma once
// Counts heap allocations made on this thread while a scope is open (the test binary
// replaces the global operator new).
#include <cstddef>

namespace alloccount {

/// Allocations counted since the counter last started.
std::size_t Count();

/// Counts allocations while alive.
class Scope {
  public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

}  // namespace alloccount
