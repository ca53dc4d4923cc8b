#pragma once

namespace Dto {

/// The player's sound and vibration switches; a new object has both off.
struct UserConfig {
    bool Music = false;      ///< "Music": sound on
    bool Vibration = false;  ///< "Vibration": haptic pulses on

    bool operator==(const UserConfig&) const = default;
};

}  // namespace Dto
