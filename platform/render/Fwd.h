#pragma once
// Names of the render types, for headers that only hold pointers or references to them.
namespace engine::render {

class RenderSystem;
class Renderer;
class SceneRenderer;
class Window;
class WindowInputSystem;
struct Image;
struct Mesh;
struct RendererDesc;
struct WindowDesc;

}  // namespace engine::render
