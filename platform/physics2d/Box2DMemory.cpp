#include "platform/physics2d/Box2DMemory.h"

#include <box2d/box2d.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace engine::physics2d {
namespace {

// Box2D asks for multiples of 32 bytes aligned to 32; a 32-byte header before each block
// keeps that alignment and says which class the block belongs to.
constexpr std::size_t kAlign = 32;
constexpr std::size_t kHeader = 32;
// Classes of 32 * 2^(k/2) bytes rounded to 32: two a doubling, so at most ~41 % is wasted.
constexpr int kClasses = 56;
// New blocks are cut from slabs of this size, taken from the system one at a time. The
// pages of a slab count as resident only once a block in them is used, and a slab lasts
// through many first-time sizes: the first time a step takes one of Box2D's arrays past any
// size it had (one of its 24 graph colours holds more contacts than ever) reaches no malloc.
// On the desktop a slab is address space the system maps on demand, so it is big enough
// that a level never needs a second one mid-play (a 10,000-droplet pile holds some 40 MB);
// the browser's memory is committed as it grows, so there it stays small.
#ifdef __EMSCRIPTEN__
constexpr std::size_t kSlab = 16u << 20;
#else
constexpr std::size_t kSlab = 256u << 20;
#endif
constexpr std::size_t kLargest = kSlab / 8;  // bigger blocks come straight from the system

constexpr std::size_t ClassSize(int k) {
    const std::size_t base = std::size_t{32} << (k / 2);
    return k % 2 == 0 ? base : (base + base / 2 + kAlign - 1) / kAlign * kAlign;
}

int ClassOf(std::size_t size) {
    int k = 0;
    while (k < kClasses - 1 && ClassSize(k) < size) ++k;
    return k;
}

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex lock;  // Box2D also allocates from its worker tasks
    std::array<FreeBlock*, kClasses> free{};
    char* slab = nullptr;
    std::size_t slabLeft = 0;
    std::atomic<std::size_t> held{0};

    // A fresh block of `bytes` (header included), under the lock.
    char* Carve(std::size_t bytes) {
        char* block = bytes > kLargest ? Take(bytes) : FromSlab(bytes);
        if (block) held.fetch_add(bytes);  // what blocks use, not the slabs' address space
        return block;
    }
    char* FromSlab(std::size_t bytes) {
        if (slabLeft < bytes) {
            slab = Take(kSlab);
            slabLeft = slab ? kSlab : 0;
            if (!slab) return nullptr;
        }
        char* block = slab;
        slab += bytes;
        slabLeft -= bytes;
        return block;
    }
    static char* Take(std::size_t bytes) {
        return static_cast<char*>(std::aligned_alloc(kAlign, bytes));
    }
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: Box2D may free after static destructors
    return *pool;
}

void* Allocate(std::size_t size, int /*alignment*/) {
    const int k = ClassOf(size);
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock);
    if (FreeBlock* b = pool.free[static_cast<std::size_t>(k)]) {
        pool.free[static_cast<std::size_t>(k)] = b->next;
        return b;  // the list runs through the blocks' payloads
    }
    char* block = pool.Carve(kHeader + ClassSize(k));
    if (!block) return nullptr;
    *reinterpret_cast<int*>(block) = k;
    return block + kHeader;
}

void Free(void* mem, std::size_t /*size*/) {
    if (!mem) return;
    const int k = *reinterpret_cast<int*>(static_cast<char*>(mem) - kHeader);
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.lock);
    auto* b = static_cast<FreeBlock*>(mem);
    b->next = pool.free[static_cast<std::size_t>(k)];
    pool.free[static_cast<std::size_t>(k)] = b;
}

}  // namespace

void UseEngineMemoryForBox2D() {
    static std::once_flag once;
    std::call_once(once, [] {
        ThePool();
        b2SetAllocator(&Allocate, &Free);
    });
}

std::size_t Box2DMemoryHeld() {
    return ThePool().held.load();
}

}  // namespace engine::physics2d
