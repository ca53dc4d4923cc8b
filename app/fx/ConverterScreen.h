#pragma once
// The Converter operations that need the running engine's main camera or panel system.
#include "platform/core/Math.h"

namespace Telvo::Utils::Converter {

/// Where the main camera's ray through `screenPos` (pixels, bottom-left origin, depth 0)
/// meets the ground plane y = 0; a plane behind the camera gives a point behind it. Needs a
/// main camera and a ray that is not parallel to the plane.
engine::Vec3 GetWorldPos(engine::Vec2 screenPos);

/// True when the panel hit test at the primary pointer's screen position finds an element.
bool IsTouchOverUIObject();

}  // namespace Telvo::Utils::Converter
