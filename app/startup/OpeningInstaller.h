#pragma once
// The opening scene's composition root: registers the long-lived services in the
// project-wide container (so they outlive every scene), then, from its first frame, tunes
// the frame rate and screen sleep, waits one second and loads the game scene.
#include "platform/core/Routine.h"
#include "platform/di/Installer.h"

// The installer only holds the authored pointer to the transition overlay and registers
// the overlay when one is set.
class SceneTransition;

namespace Game::Installers {

class OpeningInstaller : public engine::di::SceneInstaller {
  public:
    /// Authored: the transition overlay placed in the opening scene (may be absent).
    SceneTransition* sceneTransition = nullptr;

    /// Registers PrefsManager, UserDataManager and the overlay (all eager, project-wide),
    /// sets "AppLoading" to 1 and publishes the container in ContainerManager.
    void RegisterServices() override;
    /// Starts the opening routine.
    void Start() override;

  private:
    engine::Routine OpeningRoutine();
};

}  // namespace Game::Installers
