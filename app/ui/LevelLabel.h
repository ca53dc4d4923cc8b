#pragma once
// Writes "LEVEL n" (or its authored Format) into the Text on its object when it is switched
// on (and on its first frame, for a label that was on before the record was injected),
// n being the level the player is on (the saved level number, not the resource it cycles
// to) plus LevelOffset. A label on the win panel first shows after the win has saved the
// next level, so it names the level just won with an offset of -1.
#include <string>

#include "platform/core/Component.h"

namespace Game::Managers {
class UserDataManager;
}

class LevelLabel : public engine::Component {
  public:
    /// Injected: the player's record.
    Game::Managers::UserDataManager* UserDataManager = nullptr;
    /// Authored: the text; "{0}" stands for the level number.
    std::string Format = "LEVEL {0}";
    /// Authored: added to the saved level number.
    int LevelOffset = 0;

    /// Format with "{0}" replaced by `level`.
    std::string TextFor(int level) const;

  private:
    void Show();

    void Enabled() override;
    void Start() override;
};
