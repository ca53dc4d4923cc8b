#pragma once
#include <cstdint>

namespace Dto {

/// The player's level and counters; a new object has all four at 0.
struct UserProgress {
    std::int32_t UpgradeCount = 0;  ///< "UpgradeCount"
    std::int32_t Level = 0;         ///< "level": the level played next
    std::int32_t XP = 0;            ///< "XP"
    std::int32_t Money = 0;         ///< "Money"

    bool operator==(const UserProgress&) const = default;
};

}  // namespace Dto
