#include "app/startup/QuarroCouroutine.h"

#include <utility>

#include "app/fx/EventExtensionMethods.h"
#include "platform/core/Engine.h"

namespace Timer {

QuarroCouroutine* QuarroCouroutine::Instance() {
    if (auto* runner = engine::FindObjectOfType<QuarroCouroutine>()) return runner;
    // A live object wakes the component at once, which moves it to the kept scene.
    return engine::CreateGameObject("QuarroCoroutine")->AddComponent<QuarroCouroutine>();
}

void QuarroCouroutine::Awake() {
    engine::DontDestroyOnLoad(&gameObject());
}

void QuarroCouroutine::OnDestroy() {
    StopAllCoroutines();
}

engine::RoutineHandle QuarroCouroutine::Timer(float time, std::function<void()> callback) {
    return StartCoroutine(TimerRoutine(time, std::move(callback)));
}

void QuarroCouroutine::StopTimer(engine::RoutineHandle handle) {
    StopCoroutine(handle);
}

engine::RoutineHandle QuarroCouroutine::RunRoutine(engine::Routine routine) {
    return StartCoroutine(std::move(routine));
}

engine::Routine QuarroCouroutine::TimerRoutine(float time, std::function<void()> callback) {
    co_await engine::WaitForSeconds{time};
    Telvo::Utils::EventExtensionMethods::SafeInvoke(callback);
}

}  // namespace Timer
