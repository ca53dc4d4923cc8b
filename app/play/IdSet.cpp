/*
 * Stores ids as raw bits in one power-of-two array and finds them by walking from a home slot to
 * the first match or free slot. Lookup, insertion and removal share that walk, which ends only
 * because growth keeps at least half the slots free. Id 0 would look like a free slot, so a flag
 * carries it, though it still counts in the size.
 */
#include "app/play/IdSet.h"

#include <algorithm>
#include <utility>

namespace {
// Kept at most half full: probes stay short.
std::size_t SlotsFor(std::size_t count) {
    // Nine entries need 18 slots, so 16 doubles to 32; doubling keeps the count a power of two, as
    // mask_ requires.
    std::size_t slots = 16;
    while (slots < 2 * count) slots *= 2;
    return slots;
}
}  // namespace

// The source is left an empty set without a table, and can be filled again.
IdSet::IdSet(IdSet&& other) noexcept
    : slots_(std::move(other.slots_)),
      mask_(std::exchange(other.mask_, 0)),
      size_(std::exchange(other.size_, 0)),
      hasZero_(std::exchange(other.hasZero_, false)) {}

IdSet& IdSet::operator=(IdSet&& other) noexcept {
    slots_ = std::move(other.slots_);
    mask_ = std::exchange(other.mask_, 0);
    size_ = std::exchange(other.size_, 0);
    hasZero_ = std::exchange(other.hasZero_, false);
    return *this;
}

IdSet::IdSet(const IdSet& other)
    : mask_(other.mask_), size_(other.size_), hasZero_(other.hasZero_) {
    if (!other.slots_) return;
    slots_ = std::make_unique<std::uint32_t[]>(mask_ + 1);
    std::copy_n(other.slots_.get(), mask_ + 1, slots_.get());
}

IdSet& IdSet::operator=(const IdSet& other) {
    // The copy is complete before this set changes, so a failed allocation leaves the old contents
    // intact.
    if (this != &other) *this = IdSet(other);
    return *this;
}

// Needs a table and a nonzero key. Returns the key's slot, or the free slot where it would go.
std::size_t IdSet::SlotOf(std::uint32_t key) const {
    std::size_t i = Home(key);
    while (slots_[i] != 0 && slots_[i] != key) i = (i + 1) & mask_;
    return i;
}

bool IdSet::contains(std::int32_t id) const {
    const std::uint32_t key = Key(id);
    if (key == 0) return hasZero_;
    return slots_ && slots_[SlotOf(key)] != 0;
}

bool IdSet::insert(std::int32_t id) {
    const std::uint32_t key = Key(id);
    if (key == 0) {
        if (hasZero_) return false;
        hasZero_ = true;
        ++size_;
        return true;
    }
    if (!slots_ || 2 * (size_ + 1) > mask_ + 1) Rehash(SlotsFor(size_ + 1));
    // Looked up only after any Rehash, which replaces the array and moves the entries.
    std::uint32_t& slot = slots_[SlotOf(key)];
    if (slot == key) return false;
    slot = key;
    ++size_;
    return true;
}

bool IdSet::erase(std::int32_t id) {
    const std::uint32_t key = Key(id);
    if (key == 0) {
        if (!hasZero_) return false;
        hasZero_ = false;
        --size_;
        return true;
    }
    if (!slots_) return false;
    std::size_t hole = SlotOf(key);
    if (slots_[hole] == 0) return false;
    slots_[hole] = 0;
    --size_;
    // Shift back the entries after it whose probe passed through the hole, so that every
    // entry stays reachable from its home slot without a marker of what was there.
    for (std::size_t i = (hole + 1) & mask_; slots_[i] != 0; i = (i + 1) & mask_) {
        // The range can wrap past the table's end: with the hole at 14 and i at 1, homes 15, 0 and
        // 1 stay put, while home 13 moves back.
        const std::size_t home = Home(slots_[i]);
        // The entry at i may move to the hole when its home does not lie in (hole, i].
        const bool homeInRange =
            hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (homeInRange) continue;
        slots_[hole] = slots_[i];
        slots_[i] = 0;
        hole = i;
    }
    return true;
}

void IdSet::clear() {
    if (slots_) std::fill_n(slots_.get(), mask_ + 1, 0u);
    size_ = 0;
    hasZero_ = false;
}

void IdSet::reserve(std::size_t count) {
    if (!slots_ || 2 * count > mask_ + 1) Rehash(SlotsFor(count));
}

void IdSet::Rehash(std::size_t slots) {
    // Never shrinks. Entries are placed anew below because their home slots depend on mask_.
    if (slots_ && slots <= mask_ + 1) return;
    std::unique_ptr<std::uint32_t[]> old = std::move(slots_);
    const std::size_t oldSlots = old ? mask_ + 1 : 0;
    slots_ = std::make_unique<std::uint32_t[]>(slots);  // zeroed: all free
    mask_ = slots - 1;
    for (std::size_t i = 0; i < oldSlots; ++i)
        if (old[i] != 0) slots_[SlotOf(old[i])] = old[i];
}
