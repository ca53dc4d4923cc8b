#include "app/startup/OpeningInstaller.h"

#include "app/data/PrefsManager.h"
#include "app/data/UserDataManager.h"
#include "app/startup/ContainerManager.h"
#include "app/startup/QuarroSceneManager.h"
#include "app/startup/SceneTransition.h"
#include "platform/core/Engine.h"
#include "platform/storage/SettingsStore.h"

namespace Game::Installers {
namespace {
constexpr int kTargetFrameRate = 120;
constexpr int kNoVSync = 0;
constexpr int kNeverSleep = -1;
constexpr float kOpeningSeconds = 1.0f;  // game time before the game scene loads
}  // namespace

void OpeningInstaller::RegisterServices() {
    engine::di::Container& project = *GetContainer().Parent();
    // PrefsManager first: UserDataManager's constructor takes it, and creating the user
    // data service loads or creates the player's record as part of the composition.
    project.Register<Telvo::Utils::PrefsManager>().Construct<engine::Engine>().Eager();
    project.Register<Game::Managers::UserDataManager>()
        .Construct<Telvo::Utils::PrefsManager>()
        .Eager();
    // Only an overlay that is actually placed in the scene is registered.
    if (sceneTransition) project.Register<SceneTransition>().Instance(sceneTransition).Eager();
    engine::storage::Settings(engine()).SetInt("AppLoading", 1);
    ContainerManager::MainContainer = &project;
}

void OpeningInstaller::Start() {
    StartRoutine(OpeningRoutine());
}

engine::Routine OpeningInstaller::OpeningRoutine() {
    engine::AppSettings& app = engine().settings();
    app.frameRateTarget = kTargetFrameRate;
    app.swapInterval = kNoVSync;
    app.screenSleep = kNeverSleep;
    co_await engine::WaitForSeconds{kOpeningSeconds};
    SceneUtils::QuarroSceneManager::LoadScene(QuarroScene::Game);
}

}  // namespace Game::Installers
