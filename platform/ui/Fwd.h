#pragma once
// Names of the UI types, for headers that only hold pointers or references to them.
namespace engine::ui {

class Canvas;
class EventSystem;
class Image;
class Text;
class UIRect;
struct PointerEventData;

}  // namespace engine::ui
