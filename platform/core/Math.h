#pragma once
// Vectors, rotations and matrices for the engine. World axes: +x right, +y up, +z forward
// (into the screen, away from a camera that looks at the level from the front).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA colour, each channel 0..1.
using Color = glm::vec4;

/// Rotation from Euler angles in degrees, applied z, then x, then y (the order level
/// authors expect from an editor).
Quat QuatFromEulerDegrees(const Vec3& degrees);
/// Euler angles in degrees (the inverse of QuatFromEulerDegrees, within -180..180).
Vec3 EulerDegreesFromQuat(const Quat& q);
/// Rotation whose forward axis (+z) points along `forward` with `up` as the up hint.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
/// Unsigned angle between two vectors in degrees (0 for a zero-length vector).
float AngleDegrees(const Vec3& a, const Vec3& b);

}  // namespace engine
