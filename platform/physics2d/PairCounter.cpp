/*
 * Maps 64-bit pair keys to counters in one flat vector, where key 0 marks an empty slot and so
 * must not be passed in. Lookups start at the key's home slot and walk forward, wrapping, until
 * they meet the key or an empty slot. Get's load limit keeps empty slots available, so these walks
 * end.
 */
#include "platform/physics2d/PairCounter.h"

#include <bit>

namespace engine::physics2d {

// A power of two lets size - 1 serve as the wrap-around mask: a capacity of 100 gives 128 slots.
PairCounter::PairCounter(std::size_t capacity)
    : slots_(std::bit_ceil(capacity < 16 ? 16 : capacity)) {}

std::size_t PairCounter::Home(std::uint64_t key) const {
    // splitmix64 finaliser: neighbouring slot numbers spread over the table
    key ^= key >> 30;
    key *= 0xbf58476d1ce4e5b9ull;
    key ^= key >> 27;
    key *= 0x94d049bb133111ebull;
    key ^= key >> 31;
    return static_cast<std::size_t>(key) & (slots_.size() - 1);
}

PairCounter::Pair& PairCounter::Get(std::uint64_t key) {
    // Tested before the lookup, so even a key already present can trigger growth: 16 slots double
    // once 8 pairs are kept.
    if ((size_ + 1) * 2 > slots_.size()) Grow();  // keep the load under one half
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.key == key) return s.pair;
        if (s.key == 0) {
            s = {key, {}};
            ++size_;
            return s.pair;
        }
    }
}

PairCounter::Pair* PairCounter::Find(std::uint64_t key) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(key); slots_[i].key != 0; i = (i + 1) & mask) {
        if (slots_[i].key == key) return &slots_[i].pair;
    }
    return nullptr;
}

void PairCounter::RemoveIfIdle(std::uint64_t key) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(key);
    while (slots_[i].key != key) {
        if (slots_[i].key == 0) return;
        i = (i + 1) & mask;
    }
    if (slots_[i].pair.count > 0) return;
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    std::size_t hole = i;
    // With 16 slots and the hole at 15, an entry at 0 moves back if its home is 15 but stays if
    // its home is 0.
    for (std::size_t j = (i + 1) & mask; slots_[j].key != 0; j = (j + 1) & mask) {
        const std::size_t home = Home(slots_[j].key);
        // j may fill the hole unless its home lies cyclically in (hole, j].
        const bool homeBetween =
            hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (!homeBetween) {
            slots_[hole] = slots_[j];
            hole = j;
        }
    }
    slots_[hole] = {};
    --size_;
}

// Home slots depend on the table size, so entries are placed anew, which invalidates references
// from Get and Find.
void PairCounter::Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    size_ = 0;
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.key == 0) continue;
        std::size_t i = Home(s.key);
        while (slots_[i].key != 0) i = (i + 1) & mask;
        slots_[i] = s;
        ++size_;
    }
}

}  // namespace engine::physics2d
