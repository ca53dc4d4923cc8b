#pragma once
// The game scene's composition root: registers the scene's managers in the scene's own
// container, then either plays the level placed in the scene (test mode) or instantiates
// the level resource chosen by the player's saved level.
#include <string>

#include "platform/di/Installer.h"

class GameManager;
class UIManager;
class ParticleManager;
class SceneTransition;
class AudioGroups;
class SwipeController;
namespace Game::Managers {
class GameDataManager;
class UserDataManager;
}  // namespace Game::Managers
namespace Game::Audio {
class AudioManager;
}

class GameInstaller : public engine::di::SceneInstaller {
  public:
    // Authored.
    Game::Managers::GameDataManager* GameDataManager = nullptr;
    ::GameManager* GameManager = nullptr;
    ::UIManager* UIManager = nullptr;
    ::ParticleManager* ParticleManager = nullptr;
    ::SceneTransition* SceneTransition = nullptr;  ///< used in test mode only
    Game::Audio::AudioManager* AudioManager = nullptr;
    ::AudioGroups* AudioGroups = nullptr;
    ::SwipeController* SwipeController = nullptr;
    /// From the project-wide container (normal mode only).
    Game::Managers::UserDataManager* userDataManager = nullptr;

    /// The game scene's container after installation; nothing in the game reads it.
    static engine::di::Container* GameContainer;

    void RegisterServices() override;
    /// Reads the saved level, reports its start and registers the level resource's Level.
    void BindFromResources();

    /// The level resource number for saved level `level`: 1..6 cycling, 1 for 1, 7, 13...
    static int LevelResourceNumber(int level);
    /// Registers the component and its authored fields for scene files.
    static void Register();
    /// "Levels/" + the resource number.
    static std::string LevelResourcePath(int level);
};
