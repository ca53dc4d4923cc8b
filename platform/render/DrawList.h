#pragma once
// Internal: the frame's recorded draws. Vertices of each format go into one growing array
// and commands index ranges of them, so a frame uploads each format once and consecutive
// draws with equal state become one GL call. Arrays are cleared, never shrunk, so a
// steady frame allocates nothing once warmed up.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/Render.h"

namespace engine::render::detail {

/// Lit geometry, already in world space.
struct LitVertex {
    glm::vec3 position;
    glm::vec3 normal;  ///< zero for flat shading from screen-space derivatives
    Color color;
    float shade;  ///< 1 lit, 0 the plain colour (flat polygons)
};

/// One corner of a flat shape drawn from a signed distance in its own 2D frame.
struct ShapeVertex {
    glm::vec3 position;
    glm::vec2 local;  ///< point in the shape's frame, same units as `shape`
    /// Box: half width, half height, corner radius. Arc: radius, -, half thickness.
    /// Triangle (tip up): half base, height, rounding. Last: fill limit x (right of it
    /// is cut away).
    glm::vec4 shape;
    glm::vec4 params;  ///< kind (0 box, 1 arc, 2 triangle), outline width, softness, arc half angle
    Color fill;
    Color outline;
};

/// Textured corner: glyphs (distance-field atlas) and sprites.
struct TexVertex {
    glm::vec3 position;
    glm::vec2 uv;
    Color color;
    Color outline;
    float outlineEdge;  ///< distance-field value where the outline ends; 0.5 means none
};

enum class Pipeline : std::uint8_t { Lit, Shape, Text, Sprite, Droplets };

struct Command {
    Pipeline pipeline = Pipeline::Shape;
    DepthTest depth = DepthTest::Disabled;
    bool depthWrite = false;
    std::uint16_t camera = 0;
    std::uint32_t texture = 0;
    std::uint32_t first = 0;        ///< first index, or first droplet centre
    std::uint32_t count = 0;        ///< index count, or droplet count
    float radius = 0.0f;            ///< droplets only
    Color color{0.0f};              ///< droplets only
    std::uint32_t firstHolder = 0;  ///< droplets only: their holders in DrawList::holders
    std::uint32_t holderCount = 0;
    glm::ivec4 clip{0, 0, -1, -1};  ///< scissor x, y, width, height in pixels; width < 0: none
};

struct CameraState {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
};

struct DrawList {
    Background background;
    std::vector<CameraState> cameras;
    std::vector<Command> commands;
    std::vector<LitVertex> lit;
    std::vector<std::uint32_t> litIndices;
    std::vector<ShapeVertex> shapes;
    std::vector<std::uint32_t> shapeIndices;
    std::vector<TexVertex> tex;
    std::vector<std::uint32_t> texIndices;
    std::vector<Droplet> droplets;
    std::vector<LiquidHolder> holders;
    glm::ivec4 clip{0, 0, -1, -1};  ///< the scissor new commands get

    void Clear();
    /// The command new indices of this state go to: the last one when it matches.
    Command& Batch(Pipeline pipeline, DepthTest depth, bool depthWrite, std::uint16_t camera,
                   std::uint32_t texture = 0);
    /// Appends a quad (corners in order around it) of shape vertices to `cmd`.
    void AddShapeQuad(Command& cmd, const ShapeVertex (&corners)[4]);
    /// Appends a quad of textured vertices to `cmd`.
    void AddTexQuad(Command& cmd, const TexVertex (&corners)[4]);
    /// GL draw calls the list makes: one per command, two for droplets, plus background.
    int DrawCallCount() const;
};

/// GL depth function for a comparison, or 0 when the test is disabled.
unsigned DepthFunc(DepthTest test);

}  // namespace engine::render::detail
