#pragma once
// Holds the project-wide service container once the opening scene has composed it.
#include "platform/di/Fwd.h"

namespace Game::Installers {

class ContainerManager {
  public:
    /// The project-wide container; null until the opening scene's installer has run.
    static inline engine::di::Container* MainContainer = nullptr;

    /// Forgets the container (it belongs to an engine that is gone).
    static void Reset() { MainContainer = nullptr; }
};

}  // namespace Game::Installers
