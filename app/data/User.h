#pragma once
#include <optional>
#include <string>

#include "app/data/UserConfig.h"
#include "app/data/UserProgress.h"

namespace Dto {

/// The player's whole saved record. A new object has no name and no sub-records; the
/// user data service fills them for a new player.
struct User {
    std::optional<std::string> UserName;    ///< "userName", UTF-8
    std::optional<UserProgress> Progress;   ///< "progress"
    std::optional<UserConfig> User_Config;  ///< "config"

    bool operator==(const User&) const = default;
};

}  // namespace Dto
