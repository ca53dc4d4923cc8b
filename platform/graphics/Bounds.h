#pragma once
// Axis-aligned boxes for meshes, shapes and particles (world or local units).
#include <span>

#include "platform/core/Math.h"

namespace engine::graphics {

/// A box given by its centre and half size; the default is an empty box at the origin.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  ///< half the size on each axis, never negative

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return 2.0f * extents; }
    /// The box spanning two corners (in any order).
    static Bounds FromMinMax(const Vec3& a, const Vec3& b);
    /// The smallest box holding every point; an empty box at the origin for none.
    static Bounds Of(std::span<const Vec3> points);
    /// Grows the box to hold `p`.
    void Encapsulate(const Vec3& p);
    /// Grows the box to hold `other`.
    void Encapsulate(const Bounds& other);
    /// True when `p` lies inside or on the faces.
    bool Contains(const Vec3& p) const;
};

/// The axis-aligned box around `local`'s eight corners carried through `m`.
Bounds TransformBounds(const Bounds& local, const Mat4& m);

}  // namespace engine::graphics
