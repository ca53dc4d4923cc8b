#pragma once
// Names of the display types, for headers that only hold pointers or references to them.
namespace engine::display {

class RenderSystem;
class SceneRenderer;
class SdlInput;
class WindowInputSystem;
struct DisplayDef;
struct SceneStats;

}  // namespace engine::display
