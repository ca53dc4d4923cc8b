#pragma once
// Copying an authored field from one component straight into another of the same type,
// without writing it out and reading it back: what a copy of a template is made with (see
// Prototype.h). Plain values are assigned; references to objects and components inside
// the copied hierarchy are pointed at their copies, the rest are kept (a destroyed one
// becomes null, as a written and read reference would). A type without a FieldCopy is
// copied through its codec instead.
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine::assets {

/// What a direct copy needs to know of the hierarchy being copied.
class CopyContext {
  public:
    virtual ~CopyContext() = default;
    /// The copy of `o` when it lies inside what is copied; null otherwise.
    virtual GameObject* CopyOf(const GameObject* o) const = 0;
    virtual Component* CopyOf(const Component* c) const = 0;
};

template <class T, class = void>
struct FieldCopy {
    static constexpr bool kDirect = false;
};

namespace detail {
template <class T>
inline constexpr bool kPlainValue =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4> ||
    std::is_same_v<T, Quat>;
}  // namespace detail

template <class T>
struct FieldCopy<T, std::enable_if_t<detail::kPlainValue<T>>> {
    static constexpr bool kDirect = true;
    static void Copy(T& to, const T& from, const CopyContext&) { to = from; }
};

template <>
struct FieldCopy<GameObject*> {
    static constexpr bool kDirect = true;
    static void Copy(GameObject*& to, GameObject* from, const CopyContext& ctx) {
        if (!from || from->IsDestroyed()) {
            to = nullptr;
            return;
        }
        GameObject* inside = ctx.CopyOf(from);
        to = inside ? inside : from;
    }
};

template <class T>
struct FieldCopy<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr bool kDirect = true;
    static void Copy(T*& to, T* from, const CopyContext& ctx) {
        if (!from || from->IsDestroyed()) {
            to = nullptr;
            return;
        }
        Component* inside = ctx.CopyOf(static_cast<const Component*>(from));
        to = inside ? static_cast<T*>(inside) : from;
    }
};

template <class T>
struct FieldCopy<std::optional<T>, std::enable_if_t<FieldCopy<T>::kDirect>> {
    static constexpr bool kDirect = true;
    static void Copy(std::optional<T>& to, const std::optional<T>& from, const CopyContext& ctx) {
        if (!from) {
            to.reset();
            return;
        }
        T value{};
        FieldCopy<T>::Copy(value, *from, ctx);
        to = std::move(value);
    }
};

template <class T>
struct FieldCopy<std::vector<T>, std::enable_if_t<FieldCopy<T>::kDirect>> {
    static constexpr bool kDirect = true;
    static void Copy(std::vector<T>& to, const std::vector<T>& from, const CopyContext& ctx) {
        if constexpr (detail::kPlainValue<T>) {
            to = from;  // vector<bool> has no element references to copy through
        } else {
            to.clear();
            to.resize(from.size());
            for (std::size_t i = 0; i < from.size(); ++i) FieldCopy<T>::Copy(to[i], from[i], ctx);
        }
    }
};

}  // namespace engine::assets
