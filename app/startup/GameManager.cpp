#include "app/startup/GameManager.h"

#include "app/audio/AudioManager.h"
#include "app/data/GameDataManager.h"
#include "app/fx/EventExtensionMethods.h"
#include "app/play/LevelHold.h"
#include "app/ui/UIManager.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace {
void ReloadActiveScene(engine::Engine& e) {
    e.LoadScene(e.GetActiveScene()->buildIndex());
}
}  // namespace

void GameManager::Start() {
    // Memory is freed as it goes in C++: no collector to run, only the resource cache.
    engine::Resources::FreeUnused(engine());
}

void GameManager::StartMatch() {
    Telvo::Utils::EventExtensionMethods::SafeInvoke(onGameStart_);
    isStarted = true;
}

void GameManager::WinGame() {
    GameEnd = true;
    GameDataManager->SaveProgress(true);
    UIManager->StartRoutine(UIManager->WinGame());
    StartRoutine(HoldBehindPanel());
}

void GameManager::LooseGame() {
    GameEnd = true;
    // The lost level's soft falling phrase (the catalogue's HearthBeat row), heard at once.
    if (auto* audio = Game::Audio::AudioManager::Singleton)
        audio->Play(Game::Audio::AudioType::HearthBeat);
    UIManager->StartRoutine(UIManager->GameOver());
    StartRoutine(HoldBehindPanel());
}

engine::Routine GameManager::HoldBehindPanel() {
    // Until the panel rises the break plays on: pieces fall, the water pours out.
    co_await engine::WaitUntil{[this] {
        return (UIManager->WinUI && UIManager->WinUI->activeSelf()) ||
               (UIManager->LooseUI && UIManager->LooseUI->activeSelf());
    }};
    droplets::HoldLevelStill(engine());
}

void GameManager::Destroying() {
    droplets::LetLevelRun(engine());
}

void GameManager::LoadGame() {
    onGameStart_.Clear();
    ReloadActiveScene(engine());
}

void GameManager::Restart() {
    engine::Time::SetTimeScale(1.0f);
    ReloadActiveScene(engine());
}
