#include "app/fx/LookAtToCamera.h"

#include <stdexcept>

#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"

void LookAtToCamera::Wake() {
    cam = engine::graphics::Camera::main();
}

void LookAtToCamera::AfterUpdate() {
    // No main camera when it woke: a content fault, raised (and logged by the engine) each
    // frame rather than followed as a null pointer.
    if (!cam) throw std::logic_error("LookAtToCamera found no main camera when it woke");
    engine::Transform& t = transform();
    t.LookAt(t.Position() + cam->forward(), engine::Vec3(0, 1, 0));
}
