#pragma once
// Makes the camera on its object keep a depth texture of the scene every frame, for
// shaders that sample scene depth.
#include "platform/core/Component.h"
#include "platform/graphics/Fwd.h"

class DepthTexture : public engine::Component {
  public:
    void Start() override;

  private:
    engine::graphics::Camera* cam = nullptr;
};
