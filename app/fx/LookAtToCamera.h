#pragma once
// Keeps its object turned the same way as the main camera: forward parallel to the
// camera's forward (facing away from the viewer), world up as the up hint. It turns in
// AfterUpdate so camera moves made during the frame are already applied.
#include "platform/core/Component.h"
#include "platform/graphics/Fwd.h"

class LookAtToCamera : public engine::Component {
  public:
    void Wake() override;
    void AfterUpdate() override;

  private:
    /// The main camera when the component woke; never looked up again.
    engine::graphics::Camera* cam = nullptr;
};
