#include "app/fx/ConverterScreen.h"

#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace Telvo::Utils::Converter {

engine::Vec3 GetWorldPos(engine::Vec2 screenPos) {
    // Screen points come from the input layer, so its screen size frames the ray.
    const engine::Vec2 screen(engine::Screen::width(), engine::Screen::height());
    const engine::graphics::Ray ray =
        engine::graphics::Camera::main()->ScreenPointToRay(screenPos, screen);
    const float t = -ray.origin.y / ray.direction.y;
    return ray.origin + ray.direction * t;
}

bool IsTouchOverUIObject() {
    return engine::ui::IsPointerOverUI();
}

}  // namespace Telvo::Utils::Converter
