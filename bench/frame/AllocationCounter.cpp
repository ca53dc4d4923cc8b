/*
 * Replaces the global operator new and delete so that allocations can be counted. The new
 * operators all lead to Allocate, which raises the counter only between the start and stop calls,
 * and the delete operators all end in free.
 */
#include "bench/frame/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// One thread runs the frame; plain globals are enough and cost nothing when off.
bool g_counting = false;
std::uint64_t g_allocations = 0;

void* Allocate(std::size_t size, std::size_t align = 0) {
    // Counted before the memory is requested, so a failed request counts too.
    if (g_counting) ++g_allocations;
    // operator new must return a non-null pointer even for zero bytes, whereas malloc(0) may
    // return null, which would be taken for a failure.
    if (size == 0) size = 1;
    void* p = nullptr;
    // malloc already meets alignments up to max_align_t. Larger ones, such as 64, use
    // posix_memalign, whose memory is also released with free, so the delete operators need not
    // know which path was taken.
    if (align > alignof(std::max_align_t)) {
        if (::posix_memalign(&p, align, size) != 0) p = nullptr;
    } else {
        p = std::malloc(size);
    }
    return p;
}
void* AllocateOrThrow(std::size_t size, std::size_t align = 0) {
    void* p = Allocate(size, align);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

namespace bench {
void StartCountingAllocations() {
    g_allocations = 0;
    g_counting = true;
}
std::uint64_t StopCountingAllocations() {
    g_counting = false;
    return g_allocations;
}
}  // namespace bench

void* operator new(std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new[](std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
// The nothrow forms report failure as null, so they skip AllocateOrThrow.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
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
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
