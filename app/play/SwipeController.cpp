/*
 * Presses set an anchor, and the per-frame update turns the pointer's travel from it into a target
 * x, limits that to a band and moves the steered body part of the way there. The update also
 * rewrites the anchor at the band's edge, so both handlers share that state. The band's basic
 * width is measured once at start; what the camera can show of the body is worked out again on
 * each steering frame.
 */
#include "app/play/SwipeController.h"

#include <algorithm>
#include <cmath>

#include "app/fx/ConverterScreen.h"
#include "app/startup/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"

namespace {

// Depth first. An inactive object cuts off its whole subtree, while a disabled or destroyed
// renderer is skipped alone and its children are still visited.
template <class Visit>
void VisitRenderers(const engine::Transform& t, Visit&& visit) {
    if (!t.gameObject().activeInHierarchy()) return;
    for (const auto& c : t.gameObject().components())
        if (const auto* r = dynamic_cast<const engine::graphics::Renderer*>(c.get());
            r && r->enabled() && !r->IsDestroyed())
            visit(*r);
    for (const engine::Transform* child : t.Children()) VisitRenderers(*child, visit);
}

}  // namespace

void SwipeController::Enabled() {
    engine::input::InputSystem& input = engine::input::InputSystem::Of(engine());
    fingerDown_ =
        input.onFingerDown().Subscribe([this](int i, engine::Vec2 p) { OnFingerDown(i, p); });
    fingerUp_ = input.onFingerUp().Subscribe(
        [this](int i, engine::Vec2 p, float held) { OnFingerUp(i, p, held); });
}

void SwipeController::Disabled() {
    fingerDown_.Disconnect();
    fingerUp_.Disconnect();
}

void SwipeController::Start() {
    TargetWorldPos = ControllingObject->transform().Position();
    // Only the width counts: the band is centred on x = 0 wherever the box lies.
    BoundX = BoundWith->bounds().size().x;
}

bool SwipeController::IsTouchOverUIObject() const {
    return Telvo::Utils::Converter::IsTouchOverUIObject();
}

void SwipeController::OnFingerDown(int /*fingerIndex*/, engine::Vec2 fingerPos) {
    if (IsTouchOverUIObject()) return;
    if (!GameManager->isStarted) GameManager->StartMatch();
    PosX_OnFingerDown = fingerPos.x;
    InitialPlayerPosX = ControllingObject->transform().Position().x;
}

void SwipeController::OnFingerUp(int /*fingerIndex*/, engine::Vec2 /*fingerPos*/,
                                 float /*timeHeldDown*/) {}

void SwipeController::Update() {
    if (IsTouchOverUIObject() || !engine::input::PointerHeld()) return;

    const float pointerX = engine::input::PointerPosition().x;
    const float dx = pointerX - PosX_OnFingerDown;
    // On a screen 1000 pixels wide with `Sensivity` 5, a drag of 200 pixels moves the target by 1
    // unit.
    float target = InitialPlayerPosX + dx / static_cast<float>(engine::Screen::width()) * Sensivity;

    float low = -std::abs(BoundX * 0.5f), high = -low;
    // Narrower still where the screen is: the whole body stays in view on every shape.
    VisibleBand(low, high);
    // With a band of -2..2 and a target of 3, the target becomes 2 and the anchor moves here;
    // without that, the finger would first have to undo the extra unit.
    if (target <= low || target >= high) {
        target = std::clamp(target, low, high);
        // Re-anchor at the edge, so a drag that turns back moves inward at once.
        PosX_OnFingerDown = pointerX;
        InitialPlayerPosX = target;
    }

    PositionRespectToWith = target;
    engine::Transform& body = ControllingObject->transform();
    const engine::Vec3 current = body.Position();
    TargetWorldPos = engine::Vec3(target, current.y, current.z);
    // The cap at 1 stops a long frame from overshooting: a product of 0.2 covers a fifth of the
    // remaining distance, a product of 2 lands on the target.
    const float factor = std::clamp(engine::Time::delta() * SpeedZ, 0.0f, 1.0f);
    body.SetPosition(glm::mix(current, TargetWorldPos, factor));
}

// Leaves the band as it came when there is no camera, nothing drawn, or the body is not in front
// of the camera.
void SwipeController::VisibleBand(float& low, float& high) const {
    const engine::graphics::Camera* camera = engine::graphics::Camera::main();
    if (!camera) return;
    // The body's extent either side of its x, from everything it draws.
    const engine::Vec3 at = ControllingObject->transform().Position();
    float left = 0, right = 0;
    bool any = false;
    VisitRenderers(ControllingObject->transform(), [&](const engine::graphics::Renderer& r) {
        // The two sides are kept apart because the drawing may be off-centre: a body at x 1 with a
        // box from 0.5 to 2.5 reaches 0.5 left and 1.5 right.
        const engine::graphics::Bounds b = r.bounds();
        left = std::max(left, at.x - (b.center.x - b.extents.x));
        right = std::max(right, b.center.x + b.extents.x - at.x);
        any = true;
    });
    if (!any) return;
    const engine::Vec2 screen = engine::graphics::ScreenSize();
    const float depth = camera->WorldToScreenPoint(at).z;
    if (depth <= 0 || screen.x <= 0) return;
    const float y = camera->WorldToScreenPoint(at).y;
    const float viewLeft = camera->ScreenToWorldPoint({0, y, depth}).x;
    const float viewRight = camera->ScreenToWorldPoint({screen.x, y, depth}).x;
    const float lo = viewLeft + left, hi = viewRight - right;
    if (lo > hi) {  // wider than the view: centred on it
        low = high = 0.5f * (lo + hi);
        return;
    }
    low = std::max(low, lo);
    high = std::min(high, hi);
    // The band and the view may not overlap; the view then wins, at its x nearest 0. This also
    // keeps low <= high, which the caller's std::clamp requires.
    if (low > high) low = high = std::clamp(0.0f, lo, hi);
}

void SwipeController::OnCollisionBegin(const engine::physics2d::Collision2D& /*collision*/) {
    engine::haptics::Play(engine(), engine::haptics::Pulse::Success, false, false);
}
