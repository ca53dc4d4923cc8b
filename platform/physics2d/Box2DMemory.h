#pragma once
// Box2D's memory: the blocks Box2D frees are kept in size classes and handed out again, so
// that what a running level does over and over - islands falling asleep and waking (each a
// set of arrays Box2D makes and drops), arrays regrowing to sizes they had before - calls no
// malloc. Memory is never given back: what is held is the peak of what Box2D used.
//
// Installed for the whole process before its first Box2D world (World does it); Box2D
// frees with whatever allocator is installed, so it must never change while worlds live.
#include <cstddef>

namespace engine::physics2d {

/// Routes Box2D's allocations through the size classes (once; later calls do nothing).
void UseEngineMemoryForBox2D();

/// Bytes of the blocks made for Box2D so far (in use or kept for reuse); the slabs they are
/// cut from reserve more address space than this.
std::size_t Box2DMemoryHeld();

}  // namespace engine::physics2d
