#pragma once
// The handle of a scene hook, for removing the hook again.
#include <cstdint>

namespace engine {

/// Identifies an added hook; 0 is none. Removing an unknown or removed hook does nothing.
struct SceneHookHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SceneHookHandle&) const = default;
};

}  // namespace engine
