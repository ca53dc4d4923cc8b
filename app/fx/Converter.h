#pragma once
// Small stateless helpers on scene objects, positions and lists. The two that need a main
// camera and the panel hit test (GetWorldPos, IsTouchOverUIObject) come with those modules.
#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace Telvo::Utils::Converter {

namespace detail {
/// Re-seeds the global generator with the millisecond (0..999) of the wall clock.
void ReseedWithClockMillisecond();

template <class T>
T PickFrom(std::span<const T> items) {
    if (items.empty()) return T{};
    const int index = engine::Random::Range(0, static_cast<int>(items.size()));
    return items[static_cast<std::size_t>(index)];
}

inline engine::Transform& TransformOf(engine::Transform& t) {
    return t;
}
inline engine::Transform& TransformOf(engine::Component& c) {
    return c.transform();
}

/// Sorts `list` in place by ascending key(element); returns the first element's transform.
template <class E, class Key>
engine::Transform* SortBy(std::vector<E*>& list, Key key) {
    if (list.empty()) return nullptr;
    std::vector<std::pair<float, E*>> keyed;
    keyed.reserve(list.size());
    for (E* e : list) keyed.emplace_back(key(*e), e);
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) list[i] = keyed[i].second;
    return &TransformOf(*list.front());
}

}  // namespace detail

/// A uniform random element of `list`, drawn from the global generator; T{} when empty.
template <class T>
T RandomElement(const std::vector<T>& list) {
    return detail::PickFrom(std::span<const T>(list));
}

/// Re-seeds the global generator with the wall clock's millisecond (this changes every
/// later draw anywhere in the game), then returns a uniform random element; T{} when empty.
template <class T>
T RandomElement(std::span<const T> items) {
    detail::ReseedWithClockMillisecond();
    return detail::PickFrom(items);
}
template <class T, std::size_t N>
T RandomElement(const std::array<T, N>& items) {
    return RandomElement(std::span<const T>(items));
}

/// Gives `transform` the world scale `globalScale` by dividing out its parents' scale.
/// Exact unless a parent combines rotation with non-uniform scale.
void SetGlobalScale(engine::Transform& transform, const engine::Vec3& globalScale);

/// Unsigned angle in degrees (0..180) between the forward axis and the way to `nextPos`
/// (world); 0 when `nextPos` is the object's own position.
float CalculateAngle(const engine::Transform& transform, const engine::Vec3& nextPos);

/// Sorts `List` by ascending distance to `Reference`; the closest one's transform, or null
/// for an empty list. Elements at equal distance end in no particular order.
engine::Transform* SortListToClosestDistance(std::vector<engine::Transform*>& List,
                                             const engine::Transform& Reference);
/// The same for components, by their objects' positions.
template <std::derived_from<engine::Component> C>
engine::Transform* SortListToClosestDistance(std::vector<C*>& List,
                                             const engine::Transform& Reference) {
    const engine::Vec3 from = Reference.Position();
    return detail::SortBy(List,
                          [&](C& c) { return glm::distance(c.transform().Position(), from); });
}

/// Sorts `List` by CalculateAngle(Reference, element): the one most nearly straight ahead
/// of `Reference` first. Its transform, or null for an empty list.
template <std::derived_from<engine::Component> C>
engine::Transform* SortListToClosestAngle(std::vector<C*>& List,
                                          const engine::Transform& Reference) {
    return detail::SortBy(
        List, [&](C& c) { return CalculateAngle(Reference, c.transform().Position()); });
}

/// Which side of `fwd` `targetDir` lies on, seen along `up`: 1, -1, or exactly 0 when
/// dot(cross(fwd, targetDir), up) is 0 (no tolerance).
float AngleDir(const engine::Vec3& fwd, const engine::Vec3& targetDir, const engine::Vec3& up);

}  // namespace Telvo::Utils::Converter
