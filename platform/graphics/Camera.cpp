// Cameras: matrices, screen conversions and the list of cameras in use.
#include "platform/graphics/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/State.h"
#include "platform/input/Input.h"

namespace engine::graphics {

namespace {
// Converts between world points, screen pixels and rays, and keeps each engine's list of enabled
// cameras. Enabled and Disabled edit that list, which main and allCameras read. Overloads without
// a screen size pass on the engine's own. ScreenPointToRay and ScreenToWorldPoint both start from
// LocalDirection, and WorldToScreenPoint does the reverse sum, so the three must change together.
// Screen sizes are raised to at least one pixel a side here, so that no division by width or
// height meets zero.
Vec2 SafeScreen(Vec2 s) {
    return glm::max(s, Vec2(1, 1));
}
}  // namespace

Vec2 ScreenSize(Engine& engine) {
    if (const auto* in = engine.GetSystem<input::InputSystem>())
        return Vec2(static_cast<float>(in->ScreenWidth()), static_cast<float>(in->ScreenHeight()));
    return Vec2(static_cast<float>(input::InputSystem::kDefaultScreenWidth),
                static_cast<float>(input::InputSystem::kDefaultScreenHeight));
}

Mat4 MirrorZ() {
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
}

Camera* Camera::main(Engine& engine) {
    const detail::State* s = detail::FindState(engine);
    if (!s) return nullptr;
    for (Camera* c : s->cameras)
        if (c->isMain) return c;
    return s->cameras.empty() ? nullptr : s->cameras.front();
}

// The span looks into the live list, so enabling or disabling a camera while looping over it can
// invalidate it.
std::span<Camera* const> Camera::allCameras(Engine& engine) {
    const detail::State* s = detail::FindState(engine);
    if (!s) return {};
    return s->cameras;
}

void Camera::Enabled() {
    detail::StateOf(engine()).cameras.push_back(this);
}

void Camera::Disabled() {
    detail::State* s = detail::FindState(engine());
    if (!s) return;  // the engine's state is already gone
    auto& v = s->cameras;
    // Keeps the order of the remaining cameras, which main's fallback to the first one depends on.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Mat4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(ScreenSize(engine()));
}
Ray Camera::ScreenPointToRay(Vec2 pixel) const {
    return ScreenPointToRay(pixel, ScreenSize(engine()));
}
Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return WorldToScreenPoint(world, ScreenSize(engine()));
}
Vec3 Camera::ScreenToWorldPoint(const Vec3& screenPoint) const {
    return ScreenToWorldPoint(screenPoint, ScreenSize(engine()));
}

Vec3 Camera::forward() const {
    return transform().Forward();
}
Vec3 Camera::up() const {
    return transform().Up();
}
Vec3 Camera::right() const {
    return transform().Right();
}

Color Camera::ClearTop() const {
    return clearFlags == CameraClearFlags::Gradient ? gradientTop : backgroundColor;
}
Color Camera::ClearBottom() const {
    return clearFlags == CameraClearFlags::Gradient ? gradientBottom : backgroundColor;
}

Mat4 Camera::ViewMatrix() const {
    const Mat4 placement =
        glm::translate(Mat4(1.0f), transform().Position()) * glm::mat4_cast(transform().Rotation());
    // A point 5 units ahead has z = 5 in the camera's frame; the mirror, applied last, makes it
    // -5, in front for GL.
    return MirrorZ() * glm::inverse(placement);
}

float Camera::TanHalfFov() const {
    // Keeps the matrix finite when a shake pushes the angle past its sane range.
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    // The lower limit also keeps the result above zero, as WorldToScreenPoint divides by it.
    return std::tan(glm::radians(fov) * 0.5f);
}

float Camera::Aspect(Vec2 screen) {
    const Vec2 s = SafeScreen(screen);
    return s.x / s.y;
}

Mat4 Camera::ProjectionMatrix(Vec2 screen) const {
    // Goes back from the tangent to an angle so that the clamped value is used, the same as in the
    // pixel conversions.
    const float fov = 2.0f * std::atan(TanHalfFov());
    return glm::perspective(fov, Aspect(screen), nearClip, farClip);
}

Vec3 Camera::LocalDirection(Vec2 pixel, Vec2 screen) const {
    const Vec2 s = SafeScreen(screen);
    // Maps pixels to -1..1: on an 800 by 600 screen, pixel (600, 300) gives (0.5, 0).
    const Vec2 ndc = 2.0f * pixel / s - Vec2(1, 1);
    const float t = TanHalfFov();
    return {ndc.x * t * Aspect(s), ndc.y * t, 1.0f};
}

Ray Camera::ScreenPointToRay(Vec2 pixel, Vec2 screen) const {
    const Vec3 local = LocalDirection(pixel, screen);
    const Quat q = transform().Rotation();
    // The origin needs the unnormalised direction: its z is 1, so scaling by nearClip lands
    // exactly on the near plane.
    return {transform().Position() + q * (local * nearClip), glm::normalize(q * local)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screen) const {
    const Vec2 s = SafeScreen(screen);
    const Vec3 local = glm::inverse(transform().Rotation()) * (world - transform().Position());
    const float t = TanHalfFov();
    // A point level with the camera has no projection; the screen centre with z = 0 stands in and
    // avoids dividing by zero.
    if (local.z == 0) return {0.5f * s.x, 0.5f * s.y, 0};
    // Behind the camera z is negative, which flips both signs, so the pixel can still fall on
    // screen; callers must check z.
    const Vec2 ndc{local.x / (local.z * t * Aspect(s)), local.y / (local.z * t)};
    return {(ndc.x + 1) * 0.5f * s.x, (ndc.y + 1) * 0.5f * s.y, local.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screenPoint, Vec2 screen) const {
    // z is depth along forward, not distance along the ray.
    const Vec3 local = LocalDirection(Vec2(screenPoint), screen) * screenPoint.z;
    return transform().Position() + transform().Rotation() * local;
}

}  // namespace engine::graphics
