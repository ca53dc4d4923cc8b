#pragma once
// Layers by name: 32 slots; names that were never seen get the next free slot from 8 on.
#include <string>
#include <string_view>

namespace engine::Layers {

/// Slot of a layer name; unknown names are given a free slot (-1 when all are taken).
int SlotOf(std::string_view name);
/// Name of a slot, empty when unused.
std::string NameOfSlot(int layer);
/// Forgets the names given at run time (tests).
void Reset();

}  // namespace engine::Layers
