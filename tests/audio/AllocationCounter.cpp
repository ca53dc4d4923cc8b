#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_counting = false;
thread_local std::size_t t_count = 0;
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
    if (t_counting) ++t_count;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The nothrow form too (std::stable_sort uses it): left to the sanitizer's allocator, its
// blocks would come back through the free() below and be reported as a mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (t_counting) ++t_count;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
