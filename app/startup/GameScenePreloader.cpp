#include "app/startup/GameScenePreloader.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/data/UserDataManager.h"
#include "app/startup/ContainerManager.h"
#include "app/startup/GameInstaller.h"
#include "app/startup/QuarroScene.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Error.h"

namespace Game::Installers {
namespace {

/// Every resource a parsed file names ({"resource": PATH} fields and templates of objects)
/// and every sound file it names (a string "sounds/...").
void CollectNames(const nlohmann::json& j, std::vector<std::string>& resources,
                  std::vector<std::string>& sounds) {
    auto add = [](std::vector<std::string>& to, const std::string& name) {
        if (std::find(to.begin(), to.end(), name) == to.end()) to.push_back(name);
    };
    if (j.is_object()) {
        for (const char* key : {"resource", "template"})
            if (auto it = j.find(key); it != j.end() && it->is_string()) add(resources, *it);
        for (const auto& item : j.items()) CollectNames(item.value(), resources, sounds);
    } else if (j.is_array()) {
        for (const auto& item : j) CollectNames(item, resources, sounds);
    } else if (j.is_string() && j.get_ref<const std::string&>().starts_with("sounds/")) {
        add(sounds, j.get<std::string>());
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

// Work ahead goes in pieces of a frame each, in a fixed order, so what is ready when the
// wait ends depends on the frames that went by, never on how long they took; only reading
// the files (small, and each needed to know what comes next) shares a frame.
engine::Routine GameScenePreloader::Preload() {
    co_await engine::NextFrame{};  // the opening scene's first frame goes out first
    std::vector<std::string> resources, sounds;
    if (const nlohmann::json* scene =
            engine::assets::PrereadScene(engine(), ToString(QuarroScene::Game)))
        CollectNames(*scene, resources, sounds);
    if (std::string level = SavedLevelResource(); !level.empty()) resources.push_back(level);

    // The resources' files, read and parsed; the resources and sounds they name join in.
    for (std::size_t i = 0; i < resources.size(); ++i) {
        if (!ResourceFileExists(resources[i])) continue;
        if (const nlohmann::json* file = engine::Resources::Preread(engine(), resources[i]))
            CollectNames(*file, resources, sounds);
    }
    // The sounds decoded, held until the resources that name them are built.
    std::vector<std::shared_ptr<engine::audio::Clip>> clips;
    for (const std::string& sound : sounds) {
        co_await engine::NextFrame{};
        const auto file = engine::assets::ResolveAssetPath(sound);
        if (!file) continue;
        try {
            clips.push_back(engine::audio::LoadClip(file->string()));
        } catch (const engine::audio::ClipError&) {
            // The resource that names it reports the fault when it is built.
        }
    }
    // The resources built from their files (kept as templates for the game scene).
    for (const std::string& path : resources) {
        co_await engine::NextFrame{};
        if (!ResourceFileExists(path)) continue;
        try {
            (void)engine::Resources::Load(engine(), path);
        } catch (const engine::FatalError&) {
            // The game scene's load meets the same fault and reports it there.
        }
    }
    // The game scene's objects built, held until its load wakes them.
    co_await engine::NextFrame{};
    try {
        (void)engine().BuildSceneAhead(ToString(QuarroScene::Game));
    } catch (const engine::FatalError&) {
        // Built again by the load, which reports the fault.
    }
    // The sounds onto the output, the longest first: a copy of the music is a long task in
    // the browser.
    std::sort(clips.begin(), clips.end(),
              [](const auto& a, const auto& b) { return a->Frames() > b->Frames(); });
    for (const std::shared_ptr<engine::audio::Clip>& clip : clips) {
        co_await engine::NextFrame{};
        engine::audio::PrepareClip(*clip);
    }
}

}  // namespace Game::Installers
