#pragma once
// Names of the analytics types, for headers that only hold pointers or references to them.
namespace engine::analytics {

class Sink;

}  // namespace engine::analytics
