#pragma once
// Prepares the game scene while the opening scene waits its second before loading it
// (OpeningInstaller), in small pieces spread over frames: it reads and parses the game
// scene's file and those of the resources that scene will instantiate (the templates it
// names and the level the saved record chooses), decodes the sounds they name, builds the
// resources and the scene's own objects (held, not woken), then puts the sounds onto the
// sound output, so the load after the wait only wakes and copies what is ready. It changes nothing
// the player sees, loads nothing the game scene would not, and logs nothing: a file it cannot read
// is left for the load to report.
#include <memory>

#include "platform/core/Component.h"

namespace Game::Installers {

class GameScenePreloader : public engine::Component {
  public:
    GameScenePreloader();
    ~GameScenePreloader() override;
    /// The work, a few pieces a frame, from the second frame on.
    void Update() override;

  private:
    /// Does the next piece; false once there is none left.
    bool NextPiece();
    struct Work;
    std::unique_ptr<Work> work_;
    bool begun_ = false;
};

}  // namespace Game::Installers
