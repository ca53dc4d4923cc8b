#pragma once
// A set of object identities in one flat table (open addressing, linear probing): inserting
// into room made ahead by Reserve reaches no malloc, where a node-based set makes one block
// per entry. Its table only grows (a gate's memory of the objects it handled); erase frees
// the entry's slot for reuse.
#include <cstddef>
#include <cstdint>
#include <memory>

class IdSet {
  public:
    IdSet() = default;
    IdSet(const IdSet& other);
    IdSet& operator=(const IdSet& other);
    IdSet(IdSet&& other) noexcept;
    IdSet& operator=(IdSet&& other) noexcept;

    /// True when `id` was inserted.
    bool contains(std::int32_t id) const;
    /// Adds `id`; false when it was there already.
    bool insert(std::int32_t id);
    /// Removes `id`; false when it was not there.
    bool erase(std::int32_t id);
    /// Removes every identity, keeping the room.
    void clear();
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    /// Makes room for `count` identities in all, so that inserting up to that many allocates
    /// nothing.
    void reserve(std::size_t count);

  private:
    // Slots hold the id's bits; 0 marks a free slot, so identity 0 is kept aside.
    static std::uint32_t Key(std::int32_t id) { return static_cast<std::uint32_t>(id); }
    std::size_t SlotOf(std::uint32_t key) const;
    /// Fibonacci hashing: consecutive identities spread over the table.
    std::size_t Home(std::uint32_t key) const { return (key * 2654435769u) & mask_; }
    void Rehash(std::size_t slots);

    std::unique_ptr<std::uint32_t[]> slots_;
    std::size_t mask_ = 0;  // slot count - 1; the count is a power of two (0: no table)
    std::size_t size_ = 0;
    bool hasZero_ = false;
};
