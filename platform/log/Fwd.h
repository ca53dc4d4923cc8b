#pragma once
// Names of the log types, for headers that only hold pointers or references to them.
namespace engine::log {

class MemorySink;
class Sink;

}  // namespace engine::log
