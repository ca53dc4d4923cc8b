#pragma once
// Names of the input types, for headers that only hold pointers or references to them.
namespace engine::input {

class InputSystem;
struct InputDef;
struct PointerEvent;
struct Touch;

}  // namespace engine::input
