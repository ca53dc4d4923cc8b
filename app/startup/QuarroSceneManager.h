#pragma once
// Loads the game's scenes by identifier, asynchronously, on the persistent routine runner
// (so a load outlives the scene that asked for it), and announces start, progress (percent,
// 0 to 100) and completion through events; the running engine keeps the manager's state.
//
//   QuarroSceneManager::LoadScene(QuarroScene::Game);     // replaces every loaded scene
//   QuarroSceneManager::LoadSceneWithLoadingView(QuarroScene::Game, steps);  // via "Loading"
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "app/startup/QuarroScene.h"
#include "app/startup/SceneRequireMethod.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace Timer {
class QuarroCouroutine;
}

namespace SceneUtils {

class QuarroSceneManager {
  public:
    /// Loading steps, run in list order; absent (no list) and empty are different loads.
    using RequireMethods = std::optional<std::vector<std::shared_ptr<SceneRequireMethod>>>;

    /// Raised when a load of a scene other than None begins.
    static engine::EventView<QuarroScene> OnSceneLoadStarted();
    /// Raised once per load, after the loaded scene has become active.
    static engine::EventView<QuarroScene> OnSceneLoadCompleted();
    /// Load progress in percent, 0 to 100.
    static engine::EventView<float> OnProgressChangedCallback();

    /// Logs "Loading Scene => <name>", then loads the scene (None: nothing) on later frames;
    /// it replaces every loaded scene. Returns at once.
    static void LoadScene(QuarroScene scene);
    /// Like LoadScene, through the scene "Loading": the target loads held back while the
    /// steps run one after another, then replaces "Loading". Returns at once.
    static void LoadSceneWithLoadingView(QuarroScene scene, RequireMethods requireMethods);

    /// True while a load through "Loading" runs (from its call until its target is active).
    static bool LoadingViewBusy();

    /// The name of the active scene.
    static std::string ActiveScene();
    /// The persistent routine runner (QuarroCouroutine::Instance()).
    static Timer::QuarroCouroutine* DruskCoroutine();

    /// The identifiers of completed loads, oldest first.
    static const std::queue<QuarroScene>& SceneList();

  private:
    using Completion = std::function<void(engine::SceneLoad&)>;

    /// Raises the start notification; false for None (after the log line and unloading).
    static bool BeginLoad(QuarroScene scene);
    static engine::Routine LoadSceneAsync(std::string sceneName, engine::LoadMode mode,
                                          Completion callback);
    static engine::Routine LoadSceneWithLoadingViewAsync(std::string sceneName,
                                                         Completion onCompleteCallback,
                                                         RequireMethods requireMethods);
    static void ReportProgress(float percent);

    /// The events, load history and busy flag of the running engine's loads, kept in its
    /// context: each engine starts afresh.
    struct State;
    static State& S();
};

}  // namespace SceneUtils
