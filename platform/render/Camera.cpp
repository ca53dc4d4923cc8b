// Projection and picking helpers. GL conventions: right-handed view space looking down -z,
// clip depth -1..1; screen points from the bottom-left corner (platform/core/ScreenSpace.h),
// as GL counts window pixels.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Render.h"

namespace engine::render {

glm::mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    return glm::perspective(glm::radians(fovYDegrees), aspect, nearZ, farZ);
}

Ray ScreenRay(const glm::mat4& view, const glm::mat4& projection, glm::vec2 pixel,
              glm::ivec2 viewport) {
    const glm::vec2 ndc{2.0f * pixel.x / viewport.x - 1.0f, 2.0f * pixel.y / viewport.y - 1.0f};
    const glm::mat4 inv = glm::inverse(projection * view);
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

glm::vec3 WorldToScreen(const glm::mat4& view, const glm::mat4& projection, glm::vec3 world,
                        glm::ivec2 viewport) {
    const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * viewport.x, (ndc.y * 0.5f + 0.5f) * viewport.y,
            ndc.z * 0.5f + 0.5f};
}

}  // namespace engine::render
