#pragma once
// Names of the graphics types, for headers that only hold pointers or references to them.
namespace engine::graphics {

class Camera;
class GraphicsSystem;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class ShapeRenderer;
class SkinnedMeshRenderer;
class TextLabel;
struct Bounds;
struct Material;
struct Mesh;

}  // namespace engine::graphics
