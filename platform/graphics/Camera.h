#pragma once
// Cameras: what part of the world is seen, and the conversions between world points,
// screen pixels and rays.
//
// Axes. The camera looks along its object's forward axis (+z of its rotation) with its up
// axis (+y) up on screen; world +z points away from the viewer and +y up. Screen points are
// the engine's (platform/core/ScreenSpace.h): pixels, BOTTOM-LEFT origin, x right, y up.
//
// GL matrices. ViewMatrix() takes world points into GL eye space (right-handed, looking down
// -z, y up): the inverse of the camera's placement (position and rotation, not scale),
// followed by a mirror of z, since the camera's forward is +z and GL's is -z. With
// ProjectionMatrix() (glm::perspective, clip depth -1..1) a world point lands where
// WorldToScreenPoint says. The mirror flips handedness: a renderer whose shading assumes a
// right-handed world (lighting directions, normals from screen derivatives) can draw the
// mirrored world instead, positions and normals through MirrorZ() and the view
// ViewMatrix() * MirrorZ(); the picture is the same.
#include <span>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine::graphics {

/// Screen size in pixels used when a call is given none: the input layer's, which owns it
/// (its default size while the engine has no input installed).
Vec2 ScreenSize(Engine& engine);
/// Shorthand: the screen size of the engine of this thread (Shorthands.cpp).
Vec2 ScreenSize();

/// A half line from `origin` along `direction` (unit length).
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    /// The point `distance` world units along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags : int {
    SolidColor = 0,  ///< fill with backgroundColor
    Gradient = 1,    ///< vertical gradient from gradientTop (top edge) to gradientBottom
};

enum class DepthTextureMode : int {
    None = 0,
    Depth = 1,  ///< the renderer keeps a copy of the scene depth each frame
};

/// The matrix that negates z (its own inverse).
Mat4 MirrorZ();

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClip = 0.3f;      ///< world units along forward
    float farClip = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    Color gradientTop{0.62f, 0.84f, 0.98f, 1.0f};
    Color gradientBottom{0.88f, 0.95f, 1.0f, 1.0f};
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    bool isMain = false;  ///< marks the main camera

    /// The first enabled camera of `engine` on an active object marked isMain; when none
    /// is marked, the first enabled camera on an active object; null when there is none.
    static Camera* main(Engine& engine);
    /// Shorthand: main() of the engine of this thread (Shorthands.cpp).
    static Camera* main();
    /// Enabled cameras of `engine` on active objects, in the order they were enabled.
    static std::span<Camera* const> allCameras(Engine& engine);

    /// World axes of the view.
    Vec3 forward() const;
    Vec3 up() const;
    Vec3 right() const;
    /// Colours of the top and bottom edges of the cleared frame (equal for a solid colour).
    Color ClearTop() const;
    Color ClearBottom() const;

    /// World -> GL eye space (see the header comment).
    Mat4 ViewMatrix() const;
    /// GL perspective projection for a screen of `screen` pixels (width, height).
    Mat4 ProjectionMatrix(Vec2 screen) const;
    /// The same for the screen size of the camera's engine.
    Mat4 ProjectionMatrix() const;
    /// Width over height of `screen`.
    static float Aspect(Vec2 screen);

    /// The ray from the near plane through screen point `pixel` (bottom-left origin).
    Ray ScreenPointToRay(Vec2 pixel, Vec2 screen) const;
    Ray ScreenPointToRay(Vec2 pixel) const;
    /// Screen pixel (x, y, bottom-left origin) of a world point; z is its distance in front
    /// of the camera along forward, in world units (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screen) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The world point at screen pixel (x, y) and z world units in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint, Vec2 screen) const;
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;

    void Enabled() override;
    void Disabled() override;

  private:
    /// Direction in the camera's own frame through a screen pixel, with z = 1.
    Vec3 LocalDirection(Vec2 pixel, Vec2 screen) const;
    float TanHalfFov() const;
};

}  // namespace engine::graphics
