#pragma once
// Names of the geometry types, for headers that only hold pointers or references to them.
namespace engine::geometry {

struct TriangulateScratch;

}  // namespace engine::geometry
