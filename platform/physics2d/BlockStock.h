#pragma once
// Memory for the nodes of a node-based container (a hash map's entries): blocks of one size
// cut from chunks and kept on a free list, so that inserting after Stock(n) calls no
// malloc for the first n entries, and an entry erased leaves its block for the next one.
// Other requests (a hash map's bucket array) go to the heap. BlockAllocator hands it to a
// standard container.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine::physics2d {

class BlockStock {
  public:
    /// Blocks of up to `blockSize` bytes (aligned as max_align_t).
    explicit BlockStock(std::size_t blockSize);
    BlockStock(const BlockStock&) = delete;
    BlockStock& operator=(const BlockStock&) = delete;
    /// Makes sure `blocks` blocks are free.
    void Stock(std::size_t blocks);
    std::size_t FreeBlocks() const { return freeCount_; }

    void* Allocate(std::size_t bytes, std::size_t alignment);
    void Deallocate(void* p, std::size_t bytes, std::size_t alignment);

  private:
    struct FreeBlock {
        FreeBlock* next;
    };
    bool Fits(std::size_t bytes, std::size_t alignment) const {
        return bytes <= blockSize_ && alignment <= alignof(std::max_align_t);
    }
    void AddChunk(std::size_t blocks);

    std::size_t blockSize_;
    std::vector<std::unique_ptr<std::max_align_t[]>> chunks_;
    FreeBlock* free_ = nullptr;
    std::size_t freeCount_ = 0;
};

/// A standard allocator over a BlockStock, which must outlive the container.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockStock* stock;

    explicit BlockAllocator(BlockStock* s) noexcept : stock(s) {}
    template <class U>
    BlockAllocator(const BlockAllocator<U>& other) noexcept : stock(other.stock) {}  // NOLINT

    T* allocate(std::size_t n) {
        return static_cast<T*>(stock->Allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        stock->Deallocate(p, n * sizeof(T), alignof(T));
    }
    template <class U>
    bool operator==(const BlockAllocator<U>& other) const noexcept {
        return stock == other.stock;
    }
};

}  // namespace engine::physics2d
