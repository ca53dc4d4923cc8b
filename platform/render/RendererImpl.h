#pragma once
// Internal: the renderer's state, shared by the files that record each kind of draw.
#include <chrono>
#include <memory>

#include "platform/render/DrawList.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Render.h"

namespace engine::render {

struct Renderer::Impl {
    Window* window = nullptr;               ///< null when headless
    std::unique_ptr<detail::GlBackend> gl;  ///< null when headless
    detail::FontAtlas fonts;
    detail::DrawList list;
    FrameStats stats;
    glm::ivec2 frameSize{1};
    bool depthTexture = false;
    std::uint32_t nextHeadlessTexture = 1;

    std::uint16_t worldCamera = 0;
    std::uint16_t screenCamera = 0;
    std::uint16_t uiCamera = 0;
    float uiScale = 1.0f;  ///< drawable pixels per canvas unit

    std::uint16_t CameraFor(Space space) const {
        return space == Space::World ? worldCamera : (space == Space::UI ? uiCamera : screenCamera);
    }
    std::uint16_t AddCamera(const glm::mat4& view, const glm::mat4& projection);

    /// A flat shape of `kind` (0 box, 1 arc, 2 triangle) whose frame is centred on `center`
    /// with unit axes `axisX`, `axisY`; `extent` is the half size of its quad and `shape`
    /// the shader's parameters (see ShapeVertex). `margin` pads the quad so the smoothed
    /// edge is not clipped.
    void AddShape(std::uint16_t camera, DepthTest depth, glm::vec3 center, glm::vec3 axisX,
                  glm::vec3 axisY, glm::vec2 extent, glm::vec4 shape, float kind,
                  float arcHalfAngle, const ShapeStyle& style, float margin);
    /// Glyph quads of `text` in the plane of `right` and `down` (unit axes, one per unit).
    void AddText(std::uint16_t camera, std::string_view text, glm::vec3 position, glm::vec3 right,
                 glm::vec3 down, float size, const TextStyle& style);
    /// The lit command world triangles of this depth state go to.
    detail::Command& LitBatch(DepthTest depth, bool opaque);
};

/// Is a colour fully opaque (and so may write depth)?
inline bool Opaque(const Color& c) {
    return c.w >= 0.999f;
}

}  // namespace engine::render
