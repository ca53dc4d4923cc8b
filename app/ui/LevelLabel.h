#pragma once
// Writes "LEVEL n" into the Text on its object, n being the level the player is on (the
// saved level number, not the resource it cycles to).
#include "platform/core/Component.h"

namespace Game::Managers {
class UserDataManager;
}

class LevelLabel : public engine::MonoBehaviour {
  public:
    /// Injected: the player's record.
    Game::Managers::UserDataManager* UserDataManager = nullptr;

    void InjectFields(engine::Injector& in) override;
    void Start() override;
};
