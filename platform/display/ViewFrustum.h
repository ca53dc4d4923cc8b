#pragma once
// Internal: the six planes of a view, for dropping what lies wholly outside it.
#include <glm/glm.hpp>

namespace engine::display::detail {

class ViewFrustum {
  public:
    /// Planes of clip space -w..w on each axis, taken back through `viewProjection`.
    explicit ViewFrustum(const glm::mat4& viewProjection) {
        const glm::mat4 m = glm::transpose(viewProjection);  // rows of the matrix
        for (int axis = 0; axis < 3; ++axis) {
            planes_[2 * axis] = m[3] + m[axis];
            planes_[2 * axis + 1] = m[3] - m[axis];
        }
    }
    /// False only when the box (centre, half size) is wholly outside one plane.
    bool Touches(const glm::vec3& center, const glm::vec3& extents) const {
        for (const glm::vec4& p : planes_) {
            const glm::vec3 n(p);
            const float reach = glm::dot(glm::abs(n), extents);
            if (glm::dot(n, center) + p.w + reach < 0.0f) return false;
        }
        return true;
    }

  private:
    glm::vec4 planes_[6];
};

}  // namespace engine::display::detail
