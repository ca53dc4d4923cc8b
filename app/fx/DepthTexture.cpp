#include "app/fx/DepthTexture.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"

void DepthTexture::Start() {
    cam = gameObject().GetComponent<engine::graphics::Camera>();
    // Content fault: raised (the engine logs it and ends this call) rather than followed.
    if (!cam) throw std::logic_error("DepthTexture needs a camera on its object");
    cam->depthTextureMode = engine::graphics::DepthTextureMode::Depth;
}
