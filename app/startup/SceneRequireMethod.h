#pragma once
// One loading step of a load through the "Loading" scene: its work runs on the persistent
// runner and must set IsDone when it has finished; the load waits for that.
#include <cstdint>
#include <string>

#include "platform/core/Routine.h"

namespace SceneUtils {

class SceneRequireMethod {
  public:
    /// Percentage points the step adds to the reported progress once it is done.
    std::int32_t PercentageValue = 0;
    /// The step's work (none: nothing is started, the load still waits for IsDone).
    engine::Routine Callback;
    /// A caption for a loading view; the loader does not read it.
    std::string Title;
    /// Set by the step's work when it has finished.
    bool IsDone = false;
};

}  // namespace SceneUtils
