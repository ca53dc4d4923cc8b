// The test binary's allocation counter, counting on the thread that opened a Scope.
//
// Plain builds replace the C allocator's entry points (malloc, calloc, realloc and the
// aligned forms) in the binary itself: every library's allocations, operator new's
// included, come through here and go on to glibc's own allocator. The global operator new
// is replaced as well, to tell its share apart.
//
// Under AddressSanitizer the sanitizer owns malloc and operator new; replacing them would
// take its checks away. There its allocation hook counts instead, which it calls for every
// allocation, operator new's included (NewCount() then stays 0).
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ALLOCCOUNT_SANITIZER_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ALLOCCOUNT_SANITIZER_HOOK 1
#endif
#endif

namespace {
// Plain thread-locals of the executable: reading them never allocates.
thread_local bool t_counting = false;
thread_local std::size_t t_count = 0;
thread_local std::size_t t_newCount = 0;

// Every thread's, while an AllThreadsScope is open (lock-free atomics: no allocation).
std::atomic<bool> g_countingAll{false};
std::atomic<std::size_t> g_allCount{0};

inline void NoteAllocation() noexcept {
    if (t_counting) ++t_count;
    if (g_countingAll.load(std::memory_order_relaxed))
        g_allCount.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

namespace alloccount {
std::size_t Count() {
    return t_count;
}
std::size_t NewCount() {
    return t_newCount;
}
Scope::Scope() {
    t_count = 0;
    t_newCount = 0;
    t_counting = true;
}
Scope::~Scope() {
    t_counting = false;
}
AllThreadsScope::AllThreadsScope() {
    g_allCount.store(0);
    g_countingAll.store(true);
}
AllThreadsScope::~AllThreadsScope() {
    g_countingAll.store(false);
}
std::size_t AllThreadsScope::Count() const {
    return g_allCount.load();
}
}  // namespace alloccount

#if defined(ALLOCCOUNT_SANITIZER_HOOK)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*,
                                                                          std::size_t),
                                                         void (*onFree)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, std::size_t) {
    NoteAllocation();
}
void OnFree(const volatile void*) {}
[[maybe_unused]] const int g_hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace

#else

// glibc's allocator under its own names.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) noexcept {
    NoteAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    NoteAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    NoteAllocation();
    return __libc_realloc(p, size);
}
void* reallocarray(void* p, std::size_t count, std::size_t size) noexcept {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, bytes);
}
void free(void* p) noexcept {
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    NoteAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}  // extern "C"

namespace {
void* NewBlock(std::size_t size) noexcept {
    if (t_counting) ++t_newCount;
    return std::malloc(size ? size : 1);
}
void* NewAligned(std::size_t size, std::align_val_t alignment) noexcept {
    if (t_counting) ++t_newCount;
    const auto align = static_cast<std::size_t>(alignment);
    return memalign(align < sizeof(void*) ? sizeof(void*) : align, size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = NewBlock(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = NewBlock(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return NewBlock(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return NewBlock(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = NewAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = NewAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NewAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NewAligned(size, alignment);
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
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

#endif
