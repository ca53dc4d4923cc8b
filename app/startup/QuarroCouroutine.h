#pragma once
// The persistent routine runner: one object "QuarroCoroutine", made on first use and kept
// across scene loads, so that work started by a scene (a scene load above all) outlives it.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Timer {

class QuarroCouroutine : public engine::Component {
  public:
    /// The runner: the active one in the loaded scenes, else a new object "QuarroCoroutine".
    /// Keeps no reference; every call searches again.
    static QuarroCouroutine* Instance();

    /// Calls `callback` (when set) after `time` seconds of game time; held while the time
    /// scale is 0. Returns the timer's handle.
    engine::RoutineHandle Timer(float time, std::function<void()> callback);
    /// Stops a timer or routine started on this runner; a stopped timer never calls back.
    void StopTimer(engine::RoutineHandle handle);
    /// Starts `routine` on this runner (it runs at once up to its first wait).
    engine::RoutineHandle RunRoutine(engine::Routine routine);

    void Wake() override;
    void Destroying() override;

  private:
    static engine::Routine TimerRoutine(float time, std::function<void()> callback);
};

}  // namespace Timer
