#pragma once
// Parent/child placement of a scene object: local position, rotation and scale, and the
// world values derived from the parent chain (cached, recomputed when a parent moves).
#include <vector>

#include "platform/core/Fwd.h"
#include "platform/core/Math.h"

namespace engine {

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local placement, relative to the parent (world values when there is none).
    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalEulerAngles(const Vec3& degrees) {
        SetLocalRotation(QuatFromEulerDegrees(degrees));
    }

    // World placement.
    Vec3 Position() const;
    Quat Rotation() const;
    /// World scale as the product of the parent chain's scales (ignores any shear).
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    Vec3 EulerAngles() const { return EulerDegreesFromQuat(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }
    /// Moves by `delta` measured along this object's own axes (rotated, not scaled).
    void TranslateLocal(const Vec3& delta);
    /// Turns the object so its forward axis points from its position to `target`.
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

    // World axes of the object.
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    /// Converts a point from this object's local space to world space.
    Vec3 TransformPoint(const Vec3& local) const;
    /// Converts a world point into this object's local space.
    Vec3 InverseTransformPoint(const Vec3& world) const;

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world placement is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    /// True when `other` is this transform or one of its ancestors.
    bool IsChildOf(const Transform& other) const;

    /// Bumps whenever the world placement may have changed (for caches in other systems).
    unsigned Version() const { return version_; }

  private:
    void MarkDirty();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.0f};
    mutable bool dirty_ = true;
    unsigned version_ = 0;
};

}  // namespace engine
