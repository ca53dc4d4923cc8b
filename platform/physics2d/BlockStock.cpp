/*
 * Cuts chunks into equal blocks threaded on an intrusive free list; Allocate pops the head and
 * Deallocate pushes it back, so the block freed last is reused first. Both choose between list and
 * heap by the same size and alignment test, so memory must be returned with the values it was
 * asked with.
 */
#include "platform/physics2d/BlockStock.h"

#include <algorithm>
#include <new>

namespace engine::physics2d {
namespace {
constexpr std::size_t kUnit = sizeof(std::max_align_t);
constexpr std::size_t kChunkWhenOut = 64;  // blocks, when more are asked than were stocked
}  // namespace

// Rounds up to whole max_align_t units, which keeps each block of a chunk aligned: with 16-byte
// units, 40 becomes 48.
BlockStock::BlockStock(std::size_t blockSize)
    : blockSize_((std::max(blockSize, sizeof(FreeBlock)) + kUnit - 1) / kUnit * kUnit) {}

void BlockStock::Stock(std::size_t blocks) {
    if (blocks > freeCount_) AddChunk(blocks - freeCount_);
}

void BlockStock::AddChunk(std::size_t blocks) {
    const std::size_t units = blockSize_ / kUnit;
    chunks_.push_back(std::unique_ptr<std::max_align_t[]>(new std::max_align_t[blocks * units]));
    std::max_align_t* chunk = chunks_.back().get();
    // Backwards, so that a fresh chunk is handed out in rising address order.
    for (std::size_t i = blocks; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * units);
        b->next = free_;
        free_ = b;
    }
    freeCount_ += blocks;
}

void* BlockStock::Allocate(std::size_t bytes, std::size_t alignment) {
    if (!Fits(bytes, alignment)) return ::operator new(bytes, std::align_val_t(alignment));
    if (!free_) AddChunk(kChunkWhenOut);
    FreeBlock* b = free_;
    free_ = b->next;
    --freeCount_;
    return b;
}

void BlockStock::Deallocate(void* p, std::size_t bytes, std::size_t alignment) {
    if (!Fits(bytes, alignment)) {
        ::operator delete(p, std::align_val_t(alignment));  // the sized form is not everywhere
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = free_;
    free_ = b;
    ++freeCount_;
}

}  // namespace engine::physics2d
