#include "app/startup/GameScenePreloader.h"

#include <filesystem>
#include <set>
#include <string>

#include "app/data/UserDataManager.h"
#include "app/startup/ContainerManager.h"
#include "app/startup/GameInstaller.h"
#include "app/startup/QuarroScene.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/SceneFiles.h"
#include "platform/core/Error.h"

namespace Game::Installers {
namespace {

/// Every resource a parsed file names: {"resource": PATH} fields and templates of objects.
void CollectResources(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (const char* key : {"resource", "template"})
            if (auto it = j.find(key); it != j.end() && it->is_string()) out.insert(*it);
        for (const auto& item : j.items()) CollectResources(item.value(), out);
    } else if (j.is_array()) {
        for (const auto& item : j) CollectResources(item, out);
    }
}

bool ResourceFileExists(const std::string& path) {
    const auto file = engine::assets::ResolveAssetPath("resources/" + path + ".json");
    std::error_code ec;
    return file && std::filesystem::is_regular_file(*file, ec);
}

/// The level resource the game scene will instantiate for the saved record, if any.
std::string SavedLevelResource() {
    if (!ContainerManager::MainContainer) return {};
    try {
        auto* user = ContainerManager::MainContainer->Resolve<Game::Managers::UserDataManager>();
        if (!user || !user->UserData.Progress) return {};
        return GameInstaller::LevelResourcePath(user->UserData.Progress->Level);
    } catch (const engine::FatalError&) {
        return {};  // no user data service here: the game scene's composition says so
    }
}

}  // namespace

void GameScenePreloader::Start() {
    StartRoutine(Preload());
}

engine::Routine GameScenePreloader::Preload() {
    co_await engine::NextFrame{};  // the opening scene's first frame goes out first
    std::set<std::string> resources;
    if (const nlohmann::json* scene =
            engine::assets::PrereadScene(engine(), ToString(QuarroScene::Game)))
        CollectResources(*scene, resources);
    if (std::string level = SavedLevelResource(); !level.empty()) resources.insert(level);
    for (const std::string& path : resources) {
        co_await engine::NextFrame{};
        if (!ResourceFileExists(path)) continue;
        try {
            (void)engine::Resources::Load(engine(), path);  // kept as a template for the game scene
        } catch (const engine::FatalError&) {
            // The game scene's load meets the same fault and reports it there.
        }
    }
}

}  // namespace Game::Installers
