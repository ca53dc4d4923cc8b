// The test binary's global allocation functions, counting on the thread that opened a
// Scope. Every form is replaced, so whatever allocates with one frees with a matching one
// (left to a sanitizer's allocator, a block would come back through free() below and be
// reported as a mismatch). Link this file into a test binary with
// droplets_test_counts_allocations(target).
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_counting = false;
thread_local std::size_t t_count = 0;

void* Allocate(std::size_t size) noexcept {
    if (t_counting) ++t_count;
    return std::malloc(size ? size : 1);
}
}  // namespace

namespace alloccount {
std::size_t Count() {
    return t_count;
}
Scope::Scope() {
    t_count = 0;
    t_counting = true;
}
Scope::~Scope() {
    t_counting = false;
}
}  // namespace alloccount

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
