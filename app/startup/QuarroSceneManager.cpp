#include "app/startup/QuarroSceneManager.h"

#include <cstdint>
#include <utility>

#include "app/fx/EventExtensionMethods.h"
#include "app/startup/QuarroCouroutine.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Shorthands.h"
#include "platform/log/Log.h"

namespace SceneUtils {
namespace {
constexpr float kReadProgress = 0.9f;  // an async load stops here until it may activate
constexpr const char* kLoadingSceneName = "Loading";
}  // namespace

using Telvo::Utils::EventExtensionMethods::SafeInvoke;

struct QuarroSceneManager::State {
    engine::Event<QuarroScene> started;
    engine::Event<QuarroScene> completed;
    engine::Event<float> progressChanged;
    std::queue<QuarroScene> sceneList;
    bool loadingViewBusy = false;
};

// The scene manager's calls are static, as the game gives them: like the engine's free
// shorthands they act on the engine of this thread.
QuarroSceneManager::State& QuarroSceneManager::S() {
    return engine::Engine::Current().context().FindOrEmplace<State>();
}

engine::EventView<QuarroScene> QuarroSceneManager::OnSceneLoadStarted() {
    return S().started;
}

engine::EventView<QuarroScene> QuarroSceneManager::OnSceneLoadCompleted() {
    return S().completed;
}

engine::EventView<float> QuarroSceneManager::OnProgressChangedCallback() {
    return S().progressChanged;
}

bool QuarroSceneManager::LoadingViewBusy() {
    return S().loadingViewBusy;
}

const std::queue<QuarroScene>& QuarroSceneManager::SceneList() {
    return S().sceneList;
}

bool QuarroSceneManager::BeginLoad(QuarroScene scene) {
    engine::log::Info("Loading Scene => " + ToString(scene));
    if (scene == QuarroScene::None) return false;
    engine::Resources::FreeUnused(DruskCoroutine()->engine());
    SafeInvoke(S().started, scene);
    return true;
}

void QuarroSceneManager::LoadScene(QuarroScene scene) {
    if (!BeginLoad(scene)) return;
    Timer::QuarroCouroutine* runner = Timer::QuarroCouroutine::Instance();
    runner->RunRoutine(
        LoadSceneAsync(ToString(scene), engine::LoadMode::Single, [scene](engine::SceneLoad& op) {
            op.allowSceneActivation = true;
            SafeInvoke(S().completed, scene);
            S().sceneList.push(scene);
        }));
}

void QuarroSceneManager::LoadSceneWithLoadingView(QuarroScene scene,
                                                  RequireMethods requireMethods) {
    if (!BeginLoad(scene)) return;
    S().loadingViewBusy = true;
    Timer::QuarroCouroutine* runner = Timer::QuarroCouroutine::Instance();
    runner->RunRoutine(LoadSceneWithLoadingViewAsync(
        ToString(scene),
        [scene](engine::SceneLoad&) {
            S().sceneList.push(scene);
            SafeInvoke(S().completed, scene);
        },
        std::move(requireMethods)));
}

std::string QuarroSceneManager::ActiveScene() {
    engine::Scene* active = engine::GetActiveScene();
    return active ? active->name() : std::string();
}

Timer::QuarroCouroutine* QuarroSceneManager::DruskCoroutine() {
    return Timer::QuarroCouroutine::Instance();
}

void QuarroSceneManager::ReportProgress(float percent) {
    SafeInvoke(S().progressChanged, percent);
}

engine::Routine QuarroSceneManager::LoadSceneAsync(std::string sceneName, engine::LoadMode mode,
                                                   Completion callback) {
    // The loads run on the kept routine runner, in its engine.
    auto op = DruskCoroutine()->engine().StartSceneLoad(sceneName, mode);
    op->allowSceneActivation = true;
    while (op->progress() < kReadProgress) {
        ReportProgress(op->progress() * 50.0f);
        co_await engine::NextFrame{};
    }
    // The engine has already logged a scene it could not find; a failed load is not
    // announced as a completed one.
    if (!op->succeeded()) co_return;
    ReportProgress(static_cast<float>(engine::Random::Range(90, 100)));
    // Awaiters that own state (here a shared_ptr) are named locals, never temporaries of
    // the co_await expression: g++ 12 destroys such a temporary twice.
    engine::WaitUntil finished{[op] { return op->isDone(); }};
    co_await finished;
    if (callback) callback(*op);
}

engine::Routine QuarroSceneManager::LoadSceneWithLoadingViewAsync(std::string sceneName,
                                                                  Completion onCompleteCallback,
                                                                  RequireMethods requireMethods) {
    engine::Engine& engine = DruskCoroutine()->engine();
    auto loading = engine.StartSceneLoad(kLoadingSceneName, engine::LoadMode::Single);
    loading->allowSceneActivation = true;
    while (!loading->isDone()) co_await engine::NextFrame{};

    auto op = engine.StartSceneLoad(sceneName, engine::LoadMode::Single);
    op->allowSceneActivation = false;  // "Loading" stays until the steps are done
    engine::log::Info("Loading Scene Loaded");

    // With steps the load phase fills the first half of the bar, the steps the second.
    const float loadShare = requireMethods ? 50.0f : 100.0f;
    while (op->progress() < kReadProgress) {
        ReportProgress(op->progress() * loadShare);
        co_await engine::NextFrame{};
    }

    if (requireMethods) {
        std::int64_t percent = 50;
        for (const std::shared_ptr<SceneRequireMethod>& step : *requireMethods) {
            ReportProgress(static_cast<float>(percent));
            if (step->Callback.Valid()) DruskCoroutine()->RunRoutine(std::move(step->Callback));
            engine::WaitUntil stepDone{[step] { return step->IsDone; }};
            co_await stepDone;
            percent += step->PercentageValue;
            ReportProgress(static_cast<float>(percent));
        }
    }

    op->allowSceneActivation = true;
    // Completion is announced once, like the direct way: after the target is active.
    engine::WaitUntil finished{[op] { return op->isDone(); }};
    co_await finished;
    S().loadingViewBusy = false;
    if (op->succeeded() && onCompleteCallback) onCompleteCallback(*op);
}

}  // namespace SceneUtils
