/*
 * Switches the main camera to a gradient clear with the authored colours, once; without a main
 * camera nothing changes.
 */
#include "app/play/LevelBackground.h"

#include "platform/graphics/Camera.h"

void LevelBackground::Start() {
    engine::graphics::Camera* camera = engine::graphics::Camera::main();
    if (!camera) return;
    camera->clearFlags = engine::graphics::CameraClearFlags::Gradient;
    camera->gradientTop = Top;
    camera->gradientBottom = Bottom;
}
