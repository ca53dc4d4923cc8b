// The pointer over colliders: one ray a frame from the main camera through the primary
// pointer, turned into enter / over / exit / down / up / click calls.
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics3d/Collider3D.h"
#include "platform/physics3d/Physics3DSystem.h"

namespace engine::physics3d {
namespace {

template <class F>
void Tell(const Engine& engine, int objectId, F&& f) {
    GameObject* o = objectId ? engine.FindObject(objectId) : nullptr;
    if (!o || o->IsDestroyed()) return;
    const auto& comps = o->components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->IsRunning()) continue;
        if (auto* r = dynamic_cast<PointerReceiver3D*>(c)) f(*r);
    }
}

}  // namespace

void Physics3DSystem::AfterRoutines(Engine& e) {
    UpdatePointer(e);
}

void Physics3DSystem::UpdatePointer(Engine& e) {
    // The pointer over colliders needs an input module; an engine without one has none.
    input::InputSystem* in = e.GetSystem<input::InputSystem>();
    if (!in) return;
    const bool down = in->ButtonDown(0);
    const bool up = in->ButtonUp(0);
    // A finger points only while it touches (and in the frame it lifts); a mouse always.
    const bool pointing = in->HasMouse() || in->TouchCount() > 0 || up;

    PointerHit3D hit;
    hit.screenPosition = in->PointerPosition();
    int target = 0;
    const graphics::Camera* cam = pointing ? graphics::Camera::main() : nullptr;
    if (cam) {
        const Vec2 screen(static_cast<float>(in->ScreenWidth()),
                          static_cast<float>(in->ScreenHeight()));
        const graphics::Ray ray = cam->ScreenPointToRay(hit.screenPosition, screen);
        const std::uint32_t mask = ~(1u << Layers::SlotOf("Ignore Raycast"));
        const float reach = cam->farClip - cam->nearClip;
        if (auto r = Raycast(ray.origin, ray.direction, reach, mask)) {
            hit.collider = r->collider;
            hit.point = r->point;
            hit.normal = r->normal;
            target = r->collider->gameObject().Id();
        }
    }

    if (target != hoverObject_) {
        Tell(e, hoverObject_, [](PointerReceiver3D& r) { r.OnMouseExit(); });
        hoverObject_ = target;
        Tell(e, target, [&](PointerReceiver3D& r) { r.OnMouseEnter(hit); });
    }
    Tell(e, target, [&](PointerReceiver3D& r) { r.OnMouseOver(hit); });
    if (down && target) {
        pressObject_ = target;
        Tell(e, target, [&](PointerReceiver3D& r) { r.OnMouseDown(hit); });
    }
    if (up && pressObject_) {
        const int pressed = pressObject_;
        pressObject_ = 0;
        Tell(e, pressed, [](PointerReceiver3D& r) { r.OnMouseUp(); });
        if (pressed == target)
            Tell(e, target, [&](PointerReceiver3D& r) { r.OnMouseUpAsButton(hit); });
    }
}

}  // namespace engine::physics3d
