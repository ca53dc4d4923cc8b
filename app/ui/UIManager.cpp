/*
 * Moves the game scene between its panels by switching their objects on and off, at the match
 * start, on button clicks and when the WinGame or GameOver routine runs. Start hooks the events up
 * and applies the saved switches. The settings and lose panels stop game time, and the handlers
 * that lead away from them set the scale back to 1. The sound and vibration switches live in
 * User_Config, from which icons, haptics and listener volume take their state.
 */
#include "app/ui/UIManager.h"

#include "app/audio/AudioManager.h"
#include "app/data/UserDataManager.h"
#include "app/startup/GameManager.h"
#include "app/startup/SceneTransition.h"
#include "app/ui/ButtonBase.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/tween/ObjectTweens.h"
#include "platform/ui/Ui.h"

namespace {
constexpr float kPanelDelaySeconds = 1.0f;  // win and lose panels follow the end by this
const engine::Vec3 kTutorialPunch{0.2f, 0.2f, 0.2f};
constexpr float kTutorialPulseSeconds = 2.5f;

// Keeps the pair exclusive: one of the two icons shows, the other is off.
void ShowSwitch(engine::ui::Image* open, engine::ui::Image* closed, bool on) {
    open->SetEnabled(on);
    closed->SetEnabled(!on);
}

// The result goes to the listener's volume, so switching music off also silences clips such as the
// win chime.
float ListenerVolumeFor(bool music) {
    return music ? 1.0f : 0.0f;
}

// A plain reload of the active scene by its build index, at the start of the next frame.
void ReloadActiveScene(engine::Engine& e) {
    e.LoadScene(e.GetActiveScene()->buildIndex());
}
}  // namespace

void UIManager::Start() {
    // Never stopped: once the hint is hidden the pulse shows nothing; it ends with the scene.
    engine::tween::PunchScale(TutText, kTutorialPunch, kTutorialPulseSeconds, 1, 0.0f)
        .SetLoops(-1, engine::tween::LoopType::Restart);
    // The handlers capture this as a bare pointer, so their connections are kept in a member that
    // goes when the manager does.
    subscriptions_.push_back(GameManager->OnGameStart().Subscribe([this] { OnMatchStarted(); }));
    InitializeSettings();
    subscriptions_.push_back(SettingsButton->OnClickEvent().Subscribe([this] { OpenSettings(); }));
    subscriptions_.push_back(
        CloseSettingsButton->OnClickEvent().Subscribe([this] { CloseSettings(); }));
    subscriptions_.push_back(RetryButton->OnClickEvent().Subscribe([this] { Retry(); }));
    subscriptions_.push_back(
        RetryLevelEndButton->OnClickEvent().Subscribe([this] { RetryLevelEnd(); }));
    subscriptions_.push_back(NextButton->OnClickEvent().Subscribe([this] { Next(); }));
}

// Meant to run once: a second call would subscribe the clicks again, and one tap would then flip a
// switch twice.
void UIManager::InitializeSettings() {
    subscriptions_.push_back(
        VibrationButton->OnClickEvent().Subscribe([this] { VibrationClick(); }));
    subscriptions_.push_back(SoundButton->OnClickEvent().Subscribe([this] { SoundClick(); }));
    // Dereferenced without a check, so the player's record has to be in place before the first
    // frame.
    const Dto::UserConfig& config = *UserDataManager->UserData.User_Config;
    ShowSwitch(VibrationImage_Open, VibrationImage_Closed, config.Vibration);
    // Applied here as well as on a click, so that a choice saved in an earlier session takes
    // effect from the start.
    engine::haptics::SetHapticsActive(engine(), config.Vibration);
    ShowSwitch(SoundImage_Open, SoundImage_Closed, config.Music);
    engine::audio::SetListenerVolume(ListenerVolumeFor(config.Music));
}

// Flips the flag in the record itself, which is why it has to call Save afterwards.
void UIManager::VibrationClick() {
    Dto::UserConfig& config = *UserDataManager->UserData.User_Config;
    config.Vibration = !config.Vibration;
    ShowSwitch(VibrationImage_Open, VibrationImage_Closed, config.Vibration);
    engine::haptics::SetHapticsActive(engine(), config.Vibration);
    UserDataManager->Save();
}

// Works out the new value without writing the config; SetMusic does the storing, and volume and
// icons use the same local value.
void UIManager::SoundClick() {
    const bool music = !UserDataManager->UserData.User_Config->Music;
    engine::audio::SetListenerVolume(ListenerVolumeFor(music));
    UserDataManager->SetMusic(music);
    ShowSwitch(SoundImage_Open, SoundImage_Closed, music);
}

engine::Routine UIManager::WinGame() {
    co_await engine::WaitForSeconds{kPanelDelaySeconds};
    InGameUI->SetActive(false);
    WinUI->SetActive(true);
    // The win chime belongs to the panel coming up; the next button only clicks.
    if (auto* audio = Game::Audio::AudioManager::Singleton)
        audio->Play(Game::Audio::AudioType::CashRegister);
    engine::haptics::Play(engine(), engine::haptics::Pattern::Win);
}

engine::Routine UIManager::GameOver() {
    co_await engine::WaitForSeconds{kPanelDelaySeconds};
    InGameUI->SetActive(false);
    LooseUI->SetActive(true);
    // Set after the wait, which counts game time and would not end at a scale of 0.
    engine::Time::SetTimeScale(0.0f);
    co_await engine::NextFrame{};
}

void UIManager::OnMatchStarted() {
    StartUI->SetActive(false);
    InGameUI->SetActive(true);
}

void UIManager::OpenSettings() {
    // This also holds up a WinGame or GameOver wait already under way, which goes on when the
    // panel closes.
    engine::Time::SetTimeScale(0.0f);
    SettingsUI->SetActive(true);
    InGameUI->SetActive(false);
}

void UIManager::CloseSettings() {
    engine::Time::SetTimeScale(1.0f);
    SettingsUI->SetActive(false);
    InGameUI->SetActive(true);
}

void UIManager::Retry() {
    // Disabled first: a second tap before the reload reaches no handler.
    RetryButton->SetEnabled(false);
    engine::Time::SetTimeScale(1.0f);
    ReloadActiveScene(engine());
}

void UIManager::RetryLevelEnd() {
    RetryLevelEndButton->SetEnabled(false);
    // GameOver left the scale at 0, so it is restored before the reload is requested.
    engine::Time::SetTimeScale(1.0f);
    ReloadActiveScene(engine());
}

void UIManager::Next() {
    // The level-end retry is the one taken out of use; the next button stays enabled.
    RetryLevelEndButton->SetEnabled(false);
    engine::Time::SetTimeScale(1.0f);
    SceneTransition->TranslateScene(QuarroScene::Game);
}
