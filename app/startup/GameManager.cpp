#include "app/startup/GameManager.h"

#include "app/data/GameDataManager.h"
#include "app/fx/EventExtensionMethods.h"
#include "app/ui/UIManager.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"

// The steering component is written apart; until its header exists there is nothing to
// inject into SwipeController (the match never uses it).
#if __has_include("app/play/SwipeController.h")
#include "app/play/SwipeController.h"
#include "platform/di/Container.h"
#define DROPLETS_HAS_SWIPE_CONTROLLER 1
#else
#define DROPLETS_HAS_SWIPE_CONTROLLER 0
#endif

namespace {
void ReloadActiveScene() {
    engine::Engine& e = engine::Engine::Current();
    e.LoadScene(e.GetActiveScene()->buildIndex());
}
}  // namespace

void GameManager::InjectFields(engine::Injector& in) {
    in.Into(UIManager);
#if DROPLETS_HAS_SWIPE_CONTROLLER
    // Optional: a scene without steering (tests, tools) still composes.
    try {
        in.Into(SwipeController);
    } catch (const engine::di::ResolveError&) {
        SwipeController = nullptr;
    }
#endif
    in.Into(GameDataManager);
}

void GameManager::Start() {
    // Memory is freed as it goes in C++: no collector to run, only the resource cache.
    engine::Resources::UnloadUnusedAssets();
}

void GameManager::StartMatch() {
    Telvo::Utils::EventExtensionMethods::SafeInvoke(OnGameStart);
    isStarted = true;
}

void GameManager::WinGame() {
    GameEnd = true;
    GameDataManager->SaveProgress(true);
    UIManager->StartCoroutine(UIManager->WinGame());
}

void GameManager::LooseGame() {
    GameEnd = true;
    UIManager->StartCoroutine(UIManager->GameOver());
}

void GameManager::LoadGame() {
    OnGameStart.Clear();
    ReloadActiveScene();
}

void GameManager::Restart() {
    engine::Time::SetTimeScale(1.0f);
    ReloadActiveScene();
}
