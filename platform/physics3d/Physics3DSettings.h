#pragma once
// Scene-file settings of the 3D world, applied when the component wakes: gravity and the
// layer pairs that do not collide, by layer name.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine::physics3d {

class Physics3DSettings : public Component {
  public:
    Vec3 gravity{0, -9.81f, 0};
    /// Pairs of layer names, [["DeadAI", "Projectile"], ...].
    std::vector<std::vector<std::string>> ignoreLayerCollisions;

    void Wake() override;
};

}  // namespace engine::physics3d
