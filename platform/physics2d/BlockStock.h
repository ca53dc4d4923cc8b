#pragma once
// Memory for the nodes of a node-based container (a hash map's entries): blocks of one size
// cut from chunks and kept on a free list, so that inserting after Stock(n) calls no
// malloc for the first n entries, and an entry erased leaves its block for the next one.
// Other requests (a hash map's bucket array) go to the heap.
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

namespace engine::physics2d {

class BlockStock : public std::pmr::memory_resource {
  public:
    /// Blocks of up to `blockSize` bytes (aligned as max_align_t).
    explicit BlockStock(std::size_t blockSize);
    BlockStock(const BlockStock&) = delete;
    BlockStock& operator=(const BlockStock&) = delete;
    /// Makes sure `blocks` blocks are free.
    void Stock(std::size_t blocks);
    std::size_t FreeBlocks() const { return freeCount_; }

  private:
    struct FreeBlock {
        FreeBlock* next;
    };
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
    bool Fits(std::size_t bytes, std::size_t alignment) const {
        return bytes <= blockSize_ && alignment <= alignof(std::max_align_t);
    }
    void AddChunk(std::size_t blocks);

    std::size_t blockSize_;
    std::vector<std::unique_ptr<std::max_align_t[]>> chunks_;
    FreeBlock* free_ = nullptr;
    std::size_t freeCount_ = 0;
};

}  // namespace engine::physics2d
