#pragma once
// Layers by name: 32 slots; names that were never seen get the next free slot from 8 on.
// Each engine keeps its own names, so a new engine starts with the built-in ones.
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace engine::Layers {

/// Slot of a layer name in `engine`; unknown names are given a free slot (-1 when all are
/// taken).
int SlotOf(Engine& engine, std::string_view name);
/// Name of a slot in `engine`, empty when unused.
std::string NameOfSlot(Engine& engine, int layer);

/// The same for Engine::Current().
int SlotOf(std::string_view name);
std::string NameOfSlot(int layer);

}  // namespace engine::Layers
