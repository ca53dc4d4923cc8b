#pragma once
// The game scene's progress saver: on a win it reports the completed level to both
// analytics services, raises the saved level by one and saves the record at once.
#include "platform/core/Component.h"

class GameManager;

namespace Game::Managers {

class UserDataManager;

class GameDataManager : public engine::Component {
  public:
    /// Injected: the user data service that owns the record.
    Game::Managers::UserDataManager* UserDataManager = nullptr;
    /// Injected: the match owner (not used by SaveProgress).
    ::GameManager* GameManager = nullptr;

    /// With isWin: game-finished report (true, score 1000, level L as text), progression
    /// Complete "Lvl L is completed", Level <- L + 1 (wrapping), the record saved, and one
    /// more win counted for the run. Without isWin: nothing.
    void SaveProgress(bool isWin);
};

}  // namespace Game::Managers
