#pragma once
// Live contacts per pair of shapes, so that a shape made of several Box2D pieces (polygon
// parts, edge segments) begins and ends a contact once per other shape. Open addressing
// with linear probing: after warm-up it never allocates.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::physics2d {

class PairCounter {
  public:
    struct Pair {
        std::int32_t count = 0;  // Box2D contacts touching
        std::int32_t note = 0;   // free for the caller while the pair is kept
    };

    explicit PairCounter(std::size_t capacity = 1024);

    /// Key of an unordered pair of shape slots; never 0.
    static std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
        if (a > b) std::swap(a, b);
        return (std::uint64_t{a} + 1) << 32 | (std::uint64_t{b} + 1);
    }
    /// The pair's entry, added with count 0 when missing (may move other entries).
    Pair& Get(std::uint64_t key);
    /// The pair's entry, or null.
    Pair* Find(std::uint64_t key);
    /// Drops the pair if its count is 0.
    void RemoveIfIdle(std::uint64_t key);
    /// Pairs kept.
    std::size_t Size() const { return size_; }

  private:
    struct Slot {
        std::uint64_t key = 0;  // 0 = empty
        Pair pair;
    };
    std::size_t Home(std::uint64_t key) const;
    void Grow();

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace engine::physics2d
