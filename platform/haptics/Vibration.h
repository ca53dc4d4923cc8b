#pragma once
// Pulses for a plain vibration motor (a phone browser's navigator.vibrate): each pulse as
// a short pattern of milliseconds on, off, on. Light taps are one brief buzz; success is
// two, so it reads apart from a tap. The patterns of the big moments are longer and each
// has a rhythm of its own.
#include <array>
#include <memory>

#include "platform/haptics/Haptics.h"

namespace engine::haptics {

struct VibrationPattern {
    std::array<int, 7> ms{};  ///< on, off, on...; only the first `count` are used
    int count = 0;
};

/// The pattern a pulse vibrates as.
VibrationPattern PatternFor(Pulse p);
/// The pattern a moment's pattern vibrates as.
VibrationPattern PatternFor(Pattern p);

/// Browser build only (WebVibration.cpp): a backend on navigator.vibrate, silent where the
/// browser has none.
[[nodiscard]] std::shared_ptr<Backend> MakeBrowserVibration();

}  // namespace engine::haptics
