#include "app/startup/GameInstaller.h"

#include "app/audio/AudioGroups.h"
#include "app/audio/AudioManager.h"
#include "app/data/GameDataManager.h"
#include "app/data/PrefsManager.h"
#include "app/data/UserDataManager.h"
#include "app/fx/ParticleManager.h"
#include "app/play/SwipeController.h"
#include "app/startup/ContainerManager.h"
#include "app/startup/GameManager.h"
#include "app/startup/Level.h"
#include "app/startup/SceneTransition.h"
#include "app/ui/UIManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/core/Error.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Shorthands.h"
#include "platform/core/Transform.h"

engine::di::Container* GameInstaller::GameContainer = nullptr;

namespace {
constexpr int kLevelResources = 6;

/// The first Level on an object that is active, its parents included. The scene is still
/// being composed, so its objects are not live yet: the authored active flags decide.
Level* FindActiveLevel(engine::GameObject& o) {
    if (!o.activeSelf()) return nullptr;
    if (Level* level = o.GetComponent<Level>(); level && level->enabled()) return level;
    for (engine::Transform* child : o.transform().Children())
        if (Level* level = FindActiveLevel(child->gameObject())) return level;
    return nullptr;
}

Level* FindActiveLevel(engine::Scene* scene) {
    // Objects kept from earlier scenes are live and found the usual way.
    if (Level* live = engine::FindActive<Level>()) return live;
    if (!scene) return nullptr;
    for (engine::GameObject* root : scene->GetRootGameObjects())
        if (Level* level = FindActiveLevel(*root)) return level;
    return nullptr;
}
}  // namespace

int GameInstaller::LevelResourceNumber(int level) {
    int n = level % kLevelResources;  // the remainder keeps the sign of `level`
    // A level below 1 only comes from a hand-edited record; it would name a resource that
    // does not exist ("Levels/-3"), so it wraps into 1..6 like every other level.
    if (n < 0) n += kLevelResources;
    return n == 0 ? kLevelResources : n;
}

std::string GameInstaller::LevelResourcePath(int level) {
    return "Levels/" + std::to_string(LevelResourceNumber(level));
}

void GameInstaller::RegisterServices() {
    engine::di::Container& c = GetContainer();
    c.Register<::GameManager>().Instance(GameManager).Eager();
    c.Register<Game::Managers::GameDataManager>().Instance(GameDataManager);
    c.Register<::UIManager>().Instance(UIManager);
    c.Register<::ParticleManager>().Instance(ParticleManager);
    c.Register<GameInstaller>().Instance(this);
    c.Register<Game::Audio::AudioManager>().Instance(AudioManager);
    c.Register<::AudioGroups>().Instance(AudioGroups);
    c.Register<::SwipeController>().Instance(SwipeController);

    // Only a level on an active object puts the scene in test mode.
    if (Level* placed = FindActiveLevel(c.scene())) {
        c.Register<Level>().Instance(placed).Eager();
        c.Register<Telvo::Utils::PrefsManager>().Construct<engine::Engine>().Eager();
        c.Register<Game::Managers::UserDataManager>()
            .Construct<Telvo::Utils::PrefsManager>()
            .Eager();
        c.Register<::SceneTransition>().Instance(SceneTransition).Eager();
        GameManager->isTestMode = true;
    } else {
        BindFromResources();
    }
    GameContainer = &c;
}

void GameInstaller::BindFromResources() {
    engine::di::Container* project = Game::Installers::ContainerManager::MainContainer;
    // Only the opening scene provides the record; without it the scene cannot be composed.
    if (!project)
        throw engine::FatalError(
            "the game scene needs the opening scene first (or a level placed in it)");
    userDataManager = project->Resolve<Game::Managers::UserDataManager>();
    const int level = userDataManager->UserData.Progress->Level;
    engine::analytics::ReportGameStarted(engine(), "Level: " + std::to_string(level) + " started");
    engine::analytics::NewProgressionEvent(engine(), engine::analytics::ProgressionStatus::Start,
                                           "Lvl " + std::to_string(level) + " is started");
    GetContainer().Replace<Level>().ComponentOnNewCopyOf(LevelResourcePath(level)).Eager();
}

void GameInstaller::Register() {
    engine::assets::Register<GameInstaller>("GameInstaller")
        .Field("GameDataManager", &GameInstaller::GameDataManager)
        .Field("GameManager", &GameInstaller::GameManager)
        .Field("UIManager", &GameInstaller::UIManager)
        .Field("ParticleManager", &GameInstaller::ParticleManager)
        .OptionalField("SceneTransition", &GameInstaller::SceneTransition)  // test mode only
        .Field("AudioManager", &GameInstaller::AudioManager)
        .Field("AudioGroups", &GameInstaller::AudioGroups)
        .Field("SwipeController", &GameInstaller::SwipeController);
}
