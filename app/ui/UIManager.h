#pragma once
// The game scene's screen flow: five panels (start, in-game, settings, win, lose), the
// pulsing tutorial hint, the buttons between them, and the sound and vibration switches
// with their on/off icons, read from and saved to the player's record.
//
//   before start --OnGameStart--> playing <--settings open/close--> settings (time scale 0)
//   playing --WinGame routine (1 s)--> won;  --GameOver routine (1 s)--> lost (time scale 0)
//   retry / level-end retry: reload the scene directly; next: the scene transition.
// Every way out of the scene sets the time scale back to 1 first.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Connection.h"
#include "platform/core/Routine.h"
#include "platform/ui/Fwd.h"

class GameManager;
class SceneTransition;
class ButtonBase;
namespace Game::Managers {
class UserDataManager;
}

class UIManager : public engine::Component {
  public:
    // Injected.
    ::GameManager* GameManager = nullptr;
    Game::Managers::UserDataManager* UserDataManager = nullptr;
    ::SceneTransition* SceneTransition = nullptr;

    // PANELS (authored; shown and hidden by their objects' active flag).
    engine::GameObject* LooseUI = nullptr;
    engine::GameObject* WinUI = nullptr;
    engine::GameObject* InGameUI = nullptr;
    engine::GameObject* StartUI = nullptr;
    engine::GameObject* SettingsUI = nullptr;

    // BUTTONS (authored; taken out of use by disabling the component).
    ButtonBase* NextButton = nullptr;
    ButtonBase* RetryButton = nullptr;
    ButtonBase* RetryLevelEndButton = nullptr;
    ButtonBase* SettingsButton = nullptr;
    ButtonBase* CloseSettingsButton = nullptr;

    // VIBRATION (icons shown by their images' enabled flag).
    ButtonBase* VibrationButton = nullptr;
    engine::ui::Image* VibrationImage_Open = nullptr;
    engine::ui::Image* VibrationImage_Closed = nullptr;

    // SOUND
    ButtonBase* SoundButton = nullptr;
    engine::ui::Image* SoundImage_Open = nullptr;
    engine::ui::Image* SoundImage_Closed = nullptr;
    /// The tutorial hint; pulses until the emitter hides it.
    engine::GameObject* TutText = nullptr;

    /// Hooks the switches' clicks and applies the record's Music and Vibration to the
    /// icons, the haptics switch and the listener volume.
    void InitializeSettings();
    /// Win routine: after 1 s of game time hides InGameUI and shows WinUI with the win's
    /// haptic pattern.
    engine::Routine WinGame();
    /// Game-over routine: after 1 s of game time hides InGameUI, shows LooseUI and sets the
    /// time scale to 0.
    engine::Routine GameOver();
    /// Flips Vibration in the record, the icons and the haptics switch; saves.
    void VibrationClick();
    /// Flips Music: listener volume, the record (saved) and the icons.
    void SoundClick();

    /// First frame: tutorial pulse, game-start handler, settings, button handlers.
    void Start() override;

  private:
    void OnMatchStarted();
    void OpenSettings();
    void CloseSettings();
    void Retry();
    void RetryLevelEnd();
    void Next();

    // The match start and the buttons' clicks, heard for as long as this manager lives.
    std::vector<engine::Connection> subscriptions_;
};
