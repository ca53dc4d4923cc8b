/*
 * Implements the scale, angle, side and distance helpers for transforms, plus the clock seeding
 * used by the random picks.
 */
#include "app/fx/Converter.h"

#include <chrono>

namespace Telvo::Utils::Converter {

namespace detail {
void ReseedWithClockMillisecond() {
    // Time zones differ by whole minutes, so the millisecond of the local time is the
    // millisecond of the system clock.
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    // Adding 1000 keeps the seed non-negative for a clock before the epoch: -1 ms gives 999.
    engine::Random::InitState(static_cast<std::uint32_t>(((ms % 1000) + 1000) % 1000));
}
}  // namespace detail

void SetGlobalScale(engine::Transform& transform, const engine::Vec3& globalScale) {
    // With the own scale at 1, LossyScale reports the parents' share alone. For parents at 2 and a
    // wanted 6, the local scale becomes 3.
    transform.SetLocalScale(engine::Vec3(1, 1, 1));
    const engine::Vec3 parents = transform.LossyScale();
    transform.SetLocalScale(globalScale / parents);
}

float CalculateAngle(const engine::Transform& transform, const engine::Vec3& nextPos) {
    return engine::AngleDegrees(transform.Forward(), nextPos - transform.Position());
}

engine::Transform* SortListToClosestDistance(std::vector<engine::Transform*>& List,
                                             const engine::Transform& Reference) {
    const engine::Vec3 from = Reference.Position();
    return detail::SortBy(List,
                          [&](engine::Transform& t) { return glm::distance(t.Position(), from); });
}

float AngleDir(const engine::Vec3& fwd, const engine::Vec3& targetDir, const engine::Vec3& up) {
    // Forward (0,0,1), target (1,0,0) and up (0,1,0) give a cross product of (0,1,0), so side is
    // 1.
    const float side = glm::dot(glm::cross(fwd, targetDir), up);
    if (side > 0) return 1;
    if (side < 0) return -1;
    return 0;
}

}  // namespace Telvo::Utils::Converter
