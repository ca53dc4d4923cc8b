#pragma once
// Names of the render types, for headers that only hold pointers or references to them.
namespace engine::render {

class Renderer;
class Window;
struct Image;
struct RendererDesc;
struct WindowDesc;

}  // namespace engine::render
