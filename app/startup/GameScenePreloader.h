#pragma once
// Prepares the game scene while the opening scene waits its second before loading it
// (OpeningInstaller): one piece a frame, it reads and parses the game scene's file and
// builds the resources that scene will instantiate (the templates it names and the level
// the saved record chooses), so the load after the wait only copies what is ready. It
// changes nothing the player sees, loads nothing the game scene would not, and logs
// nothing: a file it cannot read is left for the load to report.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Game::Installers {

class GameScenePreloader : public engine::Component {
  public:
    void Start() override;

  private:
    engine::Routine Preload();
};

}  // namespace Game::Installers
