/*
 * Copies vectors, rotations and poses between glm and Bullet component by component, without
 * normalizing, so a caller that needs a unit quaternion has to normalize it first.
 */
#pragma once
// glm <-> Bullet value conversions (Bullet is built in single precision here).
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::physics3d::detail {

inline btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(glm::vec3 position, glm::quat rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    // glm's constructor takes w first, while Bullet's takes it last.
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine::physics3d::detail
