/*
 * Runs timers and routines on an object kept across scene loads, so a wait begun in one scene can
 * finish in another. Instance finds or creates that object, and waking is what makes it
 * persistent.
 */
#include "app/startup/QuarroCouroutine.h"

#include <utility>

#include "app/fx/EventExtensionMethods.h"
#include "platform/core/Engine.h"
#include "platform/core/Shorthands.h"

namespace Timer {

QuarroCouroutine* QuarroCouroutine::Instance() {
    if (auto* runner = engine::FindActive<QuarroCouroutine>()) return runner;
    // A live object wakes the component at once, which moves it to the kept scene.
    return engine::CreateGameObject("QuarroCoroutine")->AddComponent<QuarroCouroutine>();
}

void QuarroCouroutine::Wake() {
    engine::KeepAcrossScenes(&gameObject());
}

void QuarroCouroutine::Destroying() {
    StopAllRoutines();
}

engine::RoutineHandle QuarroCouroutine::Timer(float time, std::function<void()> callback) {
    return StartRoutine(TimerRoutine(time, std::move(callback)));
}

void QuarroCouroutine::StopTimer(engine::RoutineHandle handle) {
    StopRoutine(handle);
}

engine::RoutineHandle QuarroCouroutine::RunRoutine(engine::Routine routine) {
    return StartRoutine(std::move(routine));
}

// Both arguments are taken by value, so the suspended routine owns the callback after Timer has
// returned.
engine::Routine QuarroCouroutine::TimerRoutine(float time, std::function<void()> callback) {
    co_await engine::WaitForSeconds{time};
    // Objects the callback points to must still exist here, even after a scene change.
    Telvo::Utils::EventExtensionMethods::SafeInvoke(callback);
}

}  // namespace Timer
