#pragma once
// Owns one match of the game scene: announces its start, marks its end, and on a win has
// the progress saved and the win screen shown. A new match always comes with a fresh load
// of the game scene (and so a fresh GameManager); nothing is reset in place.
//
//   Waiting (isStarted false) -> StartMatch -> Playing -> WinGame / LooseGame -> ended
//   (GameEnd true). No flag guards an operation: StartMatch's caller checks isStarted.
// Once the end panel is up the level is held still behind it (no pour, no physics).
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

class UIManager;
// The steering component (fluid play); GameManager only holds it for the scene's sake.
class SwipeController;
namespace Game::Managers {
class GameDataManager;
}

class GameManager : public engine::Component {
  public:
    /// Injected: the screen flow, which runs the win and game-over routines.
    ::UIManager* UIManager = nullptr;
    /// Injected when the scene registers one (found by its scene-file type name
    /// "SwipeController"); not used by the match itself.
    ::SwipeController* SwipeController = nullptr;
    /// Injected: saves the progress on a win.
    Game::Managers::GameDataManager* GameDataManager = nullptr;
    /// True once the match has started (set after OnGameStart's handlers ran).
    bool isStarted = false;
    /// True once the match has ended, won or lost.
    bool GameEnd = false;
    /// Raised by every StartMatch, before isStarted is set.
    engine::EventView<> OnGameStart() { return onGameStart_; }
    /// True when the scene runs a level placed in it rather than one from a resource.
    bool isTestMode = false;

    /// Raises OnGameStart (when it has subscribers), then sets isStarted.
    void StartMatch();
    /// Ends the match as won: saves progress, then starts the win routine on UIManager.
    void WinGame();
    /// Ends the match as lost: starts the game-over routine on UIManager.
    void LooseGame();
    /// Drops every OnGameStart subscriber and reloads the active scene by build index at
    /// the start of the next frame; the time scale stays as it is.
    void LoadGame();
    /// Time scale 1, then reloads the active scene by build index (next frame).
    void Restart();

    /// First frame: frees what the previous scene left unreferenced.
    void Start() override;
    /// The scene goes: the physics world, which stays, runs again for the next one.
    void Destroying() override;

  private:
    /// Waits for the win or lose panel, then holds the level still.
    engine::Routine HoldBehindPanel();

    engine::Event<> onGameStart_;
};
